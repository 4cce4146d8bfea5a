#!/usr/bin/env bash
# The SQLite store at 10k, 100k and 1M players: for each, a store file made directly
# (bench/server_load/make_sqlite_store.py), then the server started on it and measured: seconds
# from its start to listening, the first request's latency (a three-tab read), the p99 of
# three-tab reads at RATE a second for the first 10 s, and its resident memory per player (less
# that of the same server on an empty store). Every step is bounded in time.
# STORES=DIR takes DIR/PLAYERS.sqlite, when there, instead of making it (a copy, so it is reused).
#   SIZES="10000 100000 1000000" RATE=2000 CONNECTIONS=8 bash bench/server_sqlite_start.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
SIZES=${SIZES:-10000 100000 1000000}
RATE=${RATE:-2000}
CONNECTIONS=${CONNECTIONS:-8}
BUILD=${1:-build-rel}
CLOCK=2026-12-23T12:00:00Z
if [ "$BUILD" = build-rel ]; then
  bash tools/deps.sh
  cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release -DMIRROWEN_TESTS=OFF -DMIRROWEN_BENCH=ON > /dev/null
  cmake --build build-rel -j6 --target mirrowen-leaderboard server_loadgen > /dev/null
fi
SERVER=$BUILD/server/mirrowen-leaderboard
LOADGEN=$BUILD/server/server_loadgen
work=$(mktemp -d)
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

now_ms() { date +%s%3N; }
rss_kib() { awk '/^VmRSS/ { print $2 }' "/proc/$1/status"; }

# Starts the server on $1; sets server_pid, port and listen_ms.
start() {
  rm -f "$work/port"
  local t0; t0=$(now_ms)
  "$SERVER" --port 0 --port-file "$work/port" --store sqlite --db "$1" --clock-file "$work/clock" \
    --rate-limit 100000000 --connections-per-address 4096 > "$work/stdout" 2> "$work/server.log" &
  server_pid=$!
  for _ in $(seq 1200); do [ -s "$work/port" ] && break; sleep 0.05; done
  [ -s "$work/port" ] || { echo "the server did not listen within a minute" >&2; exit 1; }
  listen_ms=$(($(now_ms) - t0))
  port=$(cat "$work/port")
}

stop() { kill "$server_pid"; wait "$server_pid" 2>/dev/null || true; server_pid=; }

first_request_ms() {
  curl -s -o /dev/null --max-time 120 -w '%{time_total}' "http://127.0.0.1:$port/get_send_score_three_tab?ime=bench-00000007-0000-4000-8000-000000000000&name_game=Block_quorvat_jewelcu&mode_game=Normal&take=10" |
    awk '{ printf "%.1f", $1 * 1000 }'
}

echo "$CLOCK" > "$work/clock"
# The same server and steps on an empty store: what is not the players'.
start "$work/empty.sqlite"
first_request_ms > /dev/null
timeout 60 "$LOADGEN" --port "$port" --players 1000 --rate "$RATE" --seconds 10 --connections "$CONNECTIONS" \
  --write-percent 0 > /dev/null
empty_kib=$(rss_kib "$server_pid")
stop
echo "empty store: resident ${empty_kib} KiB; load average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"

for players in $SIZES; do
  if [ -n "${STORES:-}" ] && [ -f "$STORES/$players.sqlite" ]; then
    cp "$STORES/$players.sqlite" "$work/$players.sqlite"
  else
    python3 bench/server_load/make_sqlite_store.py "$work/$players.sqlite" "$players" "$CLOCK"
  fi
  sync
  start "$work/$players.sqlite"
  first=$(first_request_ms)
  reads=$(timeout 120 "$LOADGEN" --port "$port" --players "$players" --rate "$RATE" --seconds 10 \
    --connections "$CONNECTIONS" --write-percent 0)
  kib=$(rss_kib "$server_pid")
  stop
  echo "$players players: listening after ${listen_ms} ms, first request ${first} ms," \
    "resident $((kib / 1024)) MiB = $(((kib - empty_kib) * 1024 / players)) bytes per player"
  echo "  first 10 s at $RATE reads/s: ${reads#fixed rate: }"
  echo "  load average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
  rm -f "$work/$players.sqlite"*
done
