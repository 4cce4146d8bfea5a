#!/usr/bin/env bash
# Leaderboard server under load on loopback, over SQLite and over Redis: fills PLAYERS players
# (over BOARDS leaderboards), then sends requests at each rate of RATES for DURATION seconds (20 %
# send_score, 80 % three-tab reads) and reports p50/p90/p99 latency and the CPU each request cost
# the server and redis-server, then runs as fast as CONNECTIONS connections allow for the top
# throughput; then the first rate again while SLOW connections from another address trickle
# requests that never finish, and, over SQLite, a minute (LOG_SECONDS) of 200 writes a second,
# after which the write-ahead log's size is reported. Over Redis it then measures redis-benchmark's
# raw sorted-set commands on the same redis-server (see redis_mix below). SHARDS=N runs the Redis
# store over N redis-servers (PIN=1: leaderboard i placed on server i % N by --redis-home, else
# where their names put them). BASELINE=DIR runs every step again with another build folder's
# server (e.g. one of main), side by side, under the same load generator. NICE=-5 runs the servers and
# the load generator at that priority (as root), so on a machine shared with other work they are
# less often waiting for a core. Every step is bounded in time; each
# load runs CONNECTIONS client threads, so say what else the machine was running.
#   PLAYERS=100000 RATES="2000 10000" DURATION=10 CONNECTIONS=16 SLOW=300 LOG_SECONDS=60 \
#     SHARDS=1 BOARDS=1 PIN=0 BASELINE= NICE=0 bash bench/server_load.sh [sqlite|redis ...]
set -euo pipefail
cd "$(dirname "$0")/.."
PLAYERS=${PLAYERS:-100000}
RATES=${RATES:-${RATE:-2000}}
SECONDS_RUN=${DURATION:-10}
CONNECTIONS=${CONNECTIONS:-16}
SLOW=${SLOW:-300}
LOG_SECONDS=${LOG_SECONDS:-60}
SHARDS=${SHARDS:-1}
BOARDS=${BOARDS:-1}
NICE=${NICE:-0}
STORES=("$@")
[ ${#STORES[@]} -eq 0 ] && STORES=(sqlite redis)

bash tools/deps.sh
cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release -DMIRROWEN_TESTS=OFF -DMIRROWEN_BENCH=ON > /dev/null
cmake --build build-rel -j6 --target mirrowen-leaderboard server_loadgen > /dev/null
BUILDS=(build-rel)
[ -n "${BASELINE:-}" ] && BUILDS+=("$BASELINE")

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

# CPU seconds (user + system) the processes have used so far.
cpu_seconds() {
  local tck total=0 pid
  tck=$(getconf CLK_TCK)
  for pid in "$@"; do total=$(awk -v t="$total" -v tck="$tck" '{ printf "%.2f", t + ($14 + $15) / tck }' "/proc/$pid/stat"); done
  echo "$total"
}

wait_for_file() {
  for _ in $(seq 100); do [ -s "$1" ] && return 0; sleep 0.1; done
  echo "timed out waiting for $1" >&2; return 1
}

machine() { echo "load average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"; }

# redis-benchmark on the same redis-server, each sorted-set command alone over CONNECTIONS
# connections on a 100,000-member set, then the raw mix: what one request of the load mix would
# cost if it were only the sorted-set commands a leaderboard of one period needs, unscripted (a
# send: ZADD; a three-tab read: ZADD, ZRANK and ZRANGE 0 9 WITHSCORES).
redis_mix() {
  local rport=$1 ours=$2 cmd name rate
  declare -A per
  for cmd in "ZADD mixz __rand_int__ m:__rand_int__" "ZRANK mixz m:__rand_int__" \
             "ZRANGE mixz 0 9 WITHSCORES" "ZSCORE mixz m:__rand_int__"; do
    name=${cmd%% *}
    # shellcheck disable=SC2086
    rate=$(timeout 120 redis-benchmark -p "$rport" -c "$CONNECTIONS" --threads 2 -n 300000 -r 100000 -q $cmd |
      tr '\r' '\n' | awk '/requests per second/ { for (i = 1; i <= NF; i++) if ($i == "requests") r = $(i - 1) } END { print r }')
    per[$name]=$rate
    echo "redis-benchmark $name: $rate req/s"
  done
  awk -v a="${per[ZADD]}" -v k="${per[ZRANK]}" -v g="${per[ZRANGE]}" -v ours="$ours" 'BEGIN {
    mix = 1 / (0.2 / a + 0.8 * (1 / a + 1 / k + 1 / g));
    printf "raw sorted-set mix: %.0f req/s; ours as fast as possible: %.0f req/s = %.2f of it\n", mix, ours, ours / mix }'
}

for build in "${BUILDS[@]}"; do
SERVER=$build/server/mirrowen-leaderboard
LOADGEN=(nice -n "$NICE" build-rel/server/server_loadgen)
for store in "${STORES[@]}"; do
  dir="$work/$store-$(basename "$build")"; mkdir -p "$dir"
  args=(--port 0 --port-file "$dir/port" --rate-limit 100000000 --connections-per-address 4096 --store "$store")
  store_pids=()
  if [ "$store" = redis ]; then
    list=
    for shard in $(seq "$SHARDS"); do
      rport=$(free_port)
      nice -n "$NICE" redis-server --port "$rport" --bind 127.0.0.1 --dir "$dir" --dbfilename "dump$shard.rdb" --save '' \
        --appendonly no > "$dir/redis$shard.log" &
      pids+=($!); store_pids+=($!)
      for _ in $(seq 50); do redis-cli -p "$rport" ping > /dev/null 2>&1 && break; sleep 0.1; done
      list=${list:+$list,}127.0.0.1:$rport
    done
    args+=(--redis "$list")
    if [ "${PIN:-0}" = 1 ] && [ "$SHARDS" -gt 1 ]; then
      homes=
      for b in $(seq 0 $((BOARDS - 1))); do
        name=Block_quorvat_jewelcu; [ "$b" -gt 0 ] && name=${name}_$b
        homes=${homes:+$homes,}$name=$((b % SHARDS + 1))
      done
      args+=(--redis-home "$homes")
    fi
  else
    args+=(--db "$dir/leaderboard.sqlite")
  fi
  nice -n "$NICE" "$SERVER" "${args[@]}" > "$dir/stdout" 2> "$dir/server.log" &
  server_pid=$!
  pids+=($server_pid)
  wait_for_file "$dir/port"
  port=$(cat "$dir/port")
  load=(--port "$port" --players "$PLAYERS" --connections "$CONNECTIONS" --boards "$BOARDS")
  echo "== $store ($build$([ "$store" = redis ] && echo ", $SHARDS redis-server(s)")): $PLAYERS players on $BOARDS leaderboard(s), over $CONNECTIONS connections"
  timeout 300 "${LOADGEN[@]}" "${load[@]}" --fill
  # Unmeasured: opens the connections and brings the ranks and names into memory.
  timeout 60 "${LOADGEN[@]}" "${load[@]}" --rate 0 --seconds 2 > /dev/null
  for rate in $RATES; do
    cpu0=$(cpu_seconds "$server_pid"); scpu0=0
    [ ${#store_pids[@]} -gt 0 ] && scpu0=$(cpu_seconds "${store_pids[@]}")
    echo "$(machine) before"
    ran=$(timeout $((SECONDS_RUN + 60)) "${LOADGEN[@]}" "${load[@]}" --rate "$rate" --seconds "$SECONDS_RUN")
    echo "$ran"
    cpu1=$(cpu_seconds "$server_pid"); scpu1=0
    [ ${#store_pids[@]} -gt 0 ] && scpu1=$(cpu_seconds "${store_pids[@]}")
    # CPU per request does not depend on how busy the machine is, unlike the latencies.
    awk -v a="$cpu0" -v b="$cpu1" -v c="$scpu0" -v d="$scpu1" -v n="$(echo "$ran" | sed -E 's/^[^:]*: ([0-9]+) requests.*/\1/')" -v s="$store" \
      'BEGIN { printf "cpu per request: server %.0f us", (b - a) * 1e6 / n;
               if (s == "redis") printf ", redis-server %.0f us", (d - c) * 1e6 / n; printf "\n" }'
  done
  echo "$(machine)"
  fastest=$(timeout 60 "${LOADGEN[@]}" "${load[@]}" --rate 0 --seconds 5)
  echo "$fastest"
  first_rate=${RATES%% *}
  timeout $((SECONDS_RUN + 60)) "${LOADGEN[@]}" "${load[@]}" --rate "$first_rate" --seconds "$SECONDS_RUN" --slow "$SLOW"
  if [ "$store" = sqlite ]; then
    timeout $((LOG_SECONDS + 60)) "${LOADGEN[@]}" "${load[@]}" --rate 200 --seconds "$LOG_SECONDS" --connections 8 \
      --write-percent 100
    wal=$(stat -c %s "$dir/leaderboard.sqlite-wal" 2>/dev/null || echo 0)
    echo "write-ahead log after $LOG_SECONDS s at 200 writes/s: $((wal / 1024)) KiB (database $(($(stat -c %s "$dir/leaderboard.sqlite") / 1024)) KiB)"
  elif [ "$SHARDS" = 1 ]; then
    redis_mix "$rport" "$(echo "$fastest" | sed -E 's/.* = ([0-9]+) req\/s.*/\1/')"
  fi
  kill "$server_pid" "${store_pids[@]}" 2>/dev/null || true
  wait "$server_pid" "${store_pids[@]}" 2>/dev/null || true
done
done
