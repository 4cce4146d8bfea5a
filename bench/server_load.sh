#!/usr/bin/env bash
# Leaderboard server under load on loopback, over SQLite and over Redis: fills one leaderboard
# with PLAYERS players, then sends RATE requests per second for DURATION seconds (20 % send_score,
# 80 % three-tab reads) and reports p50/p90/p99 latency, then runs as fast as CONNECTIONS
# connections allow for the top throughput; then the fixed rate again while SLOW connections
# from another address trickle requests that never finish, and, over SQLite, a minute
# (LOG_SECONDS) of 200 writes a second, after which the write-ahead log's size is reported.
# Every step is bounded in time.
#   PLAYERS=100000 RATE=2000 DURATION=10 CONNECTIONS=32 SLOW=300 LOG_SECONDS=60 \
#     bash bench/server_load.sh [sqlite|redis ...]
set -euo pipefail
cd "$(dirname "$0")/.."
PLAYERS=${PLAYERS:-100000}
RATE=${RATE:-2000}
SECONDS_RUN=${DURATION:-10}
CONNECTIONS=${CONNECTIONS:-32}
SLOW=${SLOW:-300}
LOG_SECONDS=${LOG_SECONDS:-60}
STORES=("$@")
[ ${#STORES[@]} -eq 0 ] && STORES=(sqlite redis)

bash tools/deps.sh
cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release -DMIRROWEN_TESTS=OFF -DMIRROWEN_BENCH=ON > /dev/null
cmake --build build-rel -j6 --target mirrowen-leaderboard server_loadgen > /dev/null
SERVER=build-rel/server/mirrowen-leaderboard
LOADGEN=build-rel/server/server_loadgen

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

# CPU seconds (user + system) a process has used so far.
cpu_seconds() { awk -v tck="$(getconf CLK_TCK)" '{ printf "%.2f", ($14 + $15) / tck }' "/proc/$1/stat"; }

wait_for_file() {
  for _ in $(seq 100); do [ -s "$1" ] && return 0; sleep 0.1; done
  echo "timed out waiting for $1" >&2; return 1
}

for store in "${STORES[@]}"; do
  dir="$work/$store"; mkdir -p "$dir"
  args=(--port 0 --port-file "$dir/port" --rate-limit 100000000 --connections-per-address 4096 --store "$store")
  if [ "$store" = redis ]; then
    rport=$(free_port)
    redis-server --port "$rport" --bind 127.0.0.1 --dir "$dir" --save '' --appendonly no > "$dir/redis.log" &
    pids+=($!)
    for _ in $(seq 50); do redis-cli -p "$rport" ping > /dev/null 2>&1 && break; sleep 0.1; done
    args+=(--redis "127.0.0.1:$rport")
  else
    args+=(--db "$dir/leaderboard.sqlite")
  fi
  "$SERVER" "${args[@]}" > "$dir/stdout" 2> "$dir/server.log" &
  server_pid=$!
  pids+=($server_pid)
  store_pid=$server_pid
  [ "$store" = redis ] && store_pid=${pids[-2]}
  wait_for_file "$dir/port"
  port=$(cat "$dir/port")
  echo "== $store: $PLAYERS players, $RATE req/s for $SECONDS_RUN s over $CONNECTIONS connections"
  timeout 300 "$LOADGEN" --port "$port" --fill --players "$PLAYERS" --connections "$CONNECTIONS"
  # Unmeasured: opens the connections and brings the ranks and names into memory.
  timeout 60 "$LOADGEN" --port "$port" --players "$PLAYERS" --rate 0 --seconds 2 --connections "$CONNECTIONS" > /dev/null
  cpu0=$(cpu_seconds "$server_pid"); scpu0=$(cpu_seconds "$store_pid")
  timeout $((SECONDS_RUN + 60)) "$LOADGEN" --port "$port" --players "$PLAYERS" --rate "$RATE" \
    --seconds "$SECONDS_RUN" --connections "$CONNECTIONS"
  cpu1=$(cpu_seconds "$server_pid"); scpu1=$(cpu_seconds "$store_pid")
  # CPU per request does not depend on how busy the machine is, unlike the latencies.
  awk -v a="$cpu0" -v b="$cpu1" -v c="$scpu0" -v d="$scpu1" -v n="$((RATE * SECONDS_RUN))" -v s="$store" \
    'BEGIN { printf "cpu per request: server %.0f us", (b - a) * 1e6 / n;
             if (s == "redis") printf ", redis-server %.0f us", (d - c) * 1e6 / n; printf "\n" }'
  echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
  timeout 60 "$LOADGEN" --port "$port" --players "$PLAYERS" --rate 0 --seconds 5 --connections "$CONNECTIONS"
  timeout $((SECONDS_RUN + 60)) "$LOADGEN" --port "$port" --players "$PLAYERS" --rate "$RATE" \
    --seconds "$SECONDS_RUN" --connections "$CONNECTIONS" --slow "$SLOW"
  if [ "$store" = sqlite ]; then
    timeout $((LOG_SECONDS + 60)) "$LOADGEN" --port "$port" --players "$PLAYERS" --rate 200 \
      --seconds "$LOG_SECONDS" --connections 8 --write-percent 100
    wal=$(stat -c %s "$dir/leaderboard.sqlite-wal" 2>/dev/null || echo 0)
    echo "write-ahead log after $LOG_SECONDS s at 200 writes/s: $((wal / 1024)) KiB (database $(($(stat -c %s "$dir/leaderboard.sqlite") / 1024)) KiB)"
  fi
done
