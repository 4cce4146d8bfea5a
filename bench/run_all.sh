#!/usr/bin/env bash
# Builds the benchmarks in a Release build (build-rel) and runs every one of them, then the
# whole-process window measurement (needs Xvfb and xdotool; skipped with MEASURE_WINDOW=0).
#   bash bench/run_all.sh [extra Google Benchmark options...]
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release -DMIRROWEN_TESTS=OFF -DMIRROWEN_BENCH=ON >/dev/null
cmake --build build-rel -j"$(nproc)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
for src in bench/*_bench.cpp; do
  name=$(basename "$src" .cpp)
  echo "== $name"
  "build-rel/$name" "$@"
done
if [ "${MEASURE_WINDOW:-1}" != 0 ]; then
  echo "== measure_window"
  unset SDL_VIDEODRIVER
  bash bench/measure_window.sh build-rel 10
fi
