#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (in build-fuzz) and runs each for SECONDS
# (default 30), JOBS at a time (default 4), starting from a copy of its seed corpus in
# fuzz/corpus/<name>/. Fails when any target finds a crash, a leak or a timeout; what it found
# is left in build-fuzz/findings/<name>/.
#   bash tools/fuzz.sh [SECONDS] [JOBS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
jobs=${2:-4}
shift $(( $# > 2 ? 2 : $# ))
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DMIRROWEN_FUZZ=ON \
  -DMIRROWEN_TESTS=OFF -DMIRROWEN_BENCH=OFF -DMIRROWEN_WERROR=ON >/dev/null
cmake --build build-fuzz -j"$(nproc)"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in fuzz/*_fuzz.cpp; do targets+=("$(basename "$src" _fuzz.cpp)"); done
fi
run_one() {
  local name=$1 seconds=$2
  local work=build-fuzz/findings/$name
  rm -rf "$work" && mkdir -p "$work/corpus"
  if [ -d "fuzz/corpus/$name" ]; then cp -r "fuzz/corpus/$name/." "$work/corpus/"; fi
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ASAN_OPTIONS=detect_leaks=1
  if (cd "$work" && "../../fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 corpus >log.txt 2>&1); then
    echo "$name: $(grep -E '^stat::number_of_executed_units' "$work/log.txt" | awk '{print $2}') runs," \
         "$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$work/log.txt" | tail -1)"
  else
    echo "$name: FAILED, see $work/log.txt"; tail -30 "$work/log.txt"; return 1
  fi
}
export -f run_one
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c "run_one {} $seconds"
