#!/usr/bin/env bash
# Installs what is needed, builds the leaderboard server and runs it alone (for hosting).
# Arguments go to the server; see `--help`.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRROWEN_TESTS=OFF -DMIRROWEN_BENCH=OFF
cmake --build build -j"$(nproc)" --target mirrowen-leaderboard
exec ./build/server/mirrowen-leaderboard "$@"
