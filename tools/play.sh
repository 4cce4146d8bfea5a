#!/usr/bin/env bash
# Installs what is needed, builds the game and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRROWEN_TESTS=OFF -DMIRROWEN_BENCH=OFF
cmake --build build -j"$(nproc)" --target mirrowen
exec ./build/mirrowen "$@"
