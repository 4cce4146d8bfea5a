#!/usr/bin/env bash
# Installs what is needed, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs every test. Works without a display or a sound card.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DMIRROWEN_SANITIZE=ON -DMIRROWEN_WERROR=ON -DMIRROWEN_TESTS=ON -DMIRROWEN_BENCH=ON
cmake --build build-asan -j"$(nproc)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
ctest --test-dir build-asan --output-on-failure -j"$(nproc)"
# The web build in headless Chromium (MIRROWEN_SKIP_WEB=1 leaves it out).
if [ "${MIRROWEN_SKIP_WEB:-0}" != 1 ]; then bash tools/web_test.sh build-asan/mirrowen; fi
