#!/usr/bin/env bash
# The leaderboard server's replay verification throughput on one core: the server (and so each
# checker it starts) is pinned to CPU 0 with one worker, and COUNT copies of one replay are
# posted over as many connections as keep the worker busy. Reports replays checked per second,
# the CPU each check took (the checker's, from /metrics) and the statuses.
#   CHECKER=build-rel/mirrowen-verify REPLAY=game.mwr QUERY='ime=...&name_game=...&score=...' \
#     COUNT=200 bash bench/verify_throughput.sh
# Without CHECKER and REPLAY it measures the server's own cost per check (fork, exec, pipes,
# caps, store) with the tests' stand-in checker, which answers at once.
set -euo pipefail
cd "$(dirname "$0")/.."
COUNT=${COUNT:-500}
CONCURRENCY=${CONCURRENCY:-4}
cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release -DMIRROWEN_TESTS=ON -DMIRROWEN_BENCH=ON > /dev/null
targets=(mirrowen-leaderboard)
[ -z "${CHECKER:-}" ] && targets+=(checker_double)
cmake --build build-rel -j6 --target "${targets[@]}" > /dev/null
work=$(mktemp -d)
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
if [ -z "${CHECKER:-}" ]; then
  CHECKER=build-rel/server/checker_double
  echo "play 10 bench-1 500" > "$work/replay"
  REPLAY=$work/replay
  QUERY='ime=bench-1&name_game=Block_quorvat_jewelcu&score=500'
fi
taskset -c 0 build-rel/server/mirrowen-leaderboard --port 0 --port-file "$work/port" --db "$work/lb.sqlite" \
  --rate-limit 100000000 --verifier "$CHECKER" --verify-workers 1 --verify-queue 1000 \
  --verify-per-address 1000 > "$work/stdout" 2> "$work/server.log" &
server_pid=$!
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(cat "$work/port")
result=$(python3 bench/server_verify/post_replays.py "$port" "$REPLAY" "$QUERY" "$COUNT" "$CONCURRENCY")
metrics=$(curl -s "http://127.0.0.1:$port/metrics")
cpu=$(awk '/^mirrowen_verification_cpu_seconds_total/ { print $2 }' <<< "$metrics")
python3 - "$result" "$cpu" "$COUNT" "$CHECKER" <<'PY'
import json, sys
r, cpu, count, checker = json.loads(sys.argv[1]), float(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
print(f"checker {checker}: {count} replays in {r['seconds']:.2f} s on one core: "
      f"{count / r['seconds']:.1f} checks/s; checker CPU {1000 * cpu / count:.2f} ms per check; "
      f"statuses {r['statuses']}")
PY
