#!/usr/bin/env bash
# The SQLite store dropping a finished day of PLAYERS players: a store made directly
# (bench/server_load/make_sqlite_store.py) with every player in one day, the server started on it
# three days later (that day is over and past keeping), then the day's first request (which starts
# the drop) timed alone, and the load mix (20 % sends) at RATE a second for 10 s beside the drop.
# Reports the first request, the load's latencies and the log's line about the drop; every build
# folder given is measured on a copy of the same store, one after the other, then on a copy with
# that day deleted beforehand (the same load without the drop). Bounded in time.
# DROP_WAIT=S waits up to S seconds for the log to say the drop is done (a server that drops on
# the request path says nothing).
#   PLAYERS=1000000 RATE=500 CONNECTIONS=8 DROP_WAIT=0 bash bench/server_sqlite_drop.sh [BUILD_DIR ...]
set -euo pipefail
cd "$(dirname "$0")/.."
PLAYERS=${PLAYERS:-1000000}
RATE=${RATE:-500}
DROP_WAIT=${DROP_WAIT:-0}
CONNECTIONS=${CONNECTIONS:-8}
BUILDS=("$@")
[ ${#BUILDS[@]} -eq 0 ] && BUILDS=(build-rel)
FILLED=2026-12-23T12:00:00Z
LATER=2026-12-26T12:00:00Z
bash tools/deps.sh
cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release -DMIRROWEN_TESTS=OFF -DMIRROWEN_BENCH=ON > /dev/null
cmake --build build-rel -j6 --target mirrowen-leaderboard server_loadgen > /dev/null
LOADGEN=build-rel/server/server_loadgen
work=$(mktemp -d)
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

python3 bench/server_load/make_sqlite_store.py "$work/filled.sqlite" "$PLAYERS" "$FILLED"
cp "$work/filled.sqlite" "$work/gone.sqlite"
python3 -c 'import sqlite3, sys; db = sqlite3.connect(sys.argv[1]); db.execute("DELETE FROM scores WHERE period LIKE ?", ("d:%",)); db.commit()' \
  "$work/gone.sqlite"
echo "$LATER" > "$work/clock"
for run in "${BUILDS[@]/%/:filled}" "${BUILDS[@]/%/:gone}"; do
  build=${run%:*}
  cp "$work/${run##*:}.sqlite" "$work/store.sqlite"
  rm -f "$work/port" "$work/store.sqlite-wal" "$work/store.sqlite-shm"
  "$build/server/mirrowen-leaderboard" --port 0 --port-file "$work/port" --store sqlite --db "$work/store.sqlite" \
    --clock-file "$work/clock" --rate-limit 100000000 --connections-per-address 4096 \
    > "$work/stdout" 2> "$work/server.log" &
  server_pid=$!
  for _ in $(seq 1200); do [ -s "$work/port" ] && break; sleep 0.05; done
  [ -s "$work/port" ] || { echo "the server did not listen within a minute" >&2; exit 1; }
  port=$(cat "$work/port")
  what="$PLAYERS players in a day three days gone"
  [ "${run##*:}" = gone ] && what="the same store with that day deleted beforehand"
  echo "== $build: $what; load average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
  curl -s -o /dev/null --max-time 120 -w 'first request of the day (starts the drop): %{time_total} s\n' \
    "http://127.0.0.1:$port/send_score?ime=bench-00000007-0000-4000-8000-000000000000&name_game=Block_quorvat_jewelcu&mode_game=Normal&score=5&player_name=a&avt=0"
  timeout 120 "$LOADGEN" --port "$port" --players "$PLAYERS" --rate "$RATE" --seconds 10 --connections "$CONNECTIONS"
  for _ in $(seq $((DROP_WAIT * 10))); do grep -q "dropped as of" "$work/server.log" && break; sleep 0.1; done
  grep -E "dropped|rows of" "$work/server.log" || true
  kill "$server_pid"; wait "$server_pid" 2>/dev/null || true; server_pid=
done
