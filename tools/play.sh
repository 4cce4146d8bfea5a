#!/usr/bin/env bash
# Installs what is needed, builds the game and starts it. Extra arguments go to the game.
#
# Unless a leaderboard server was chosen (MIRROWEN_LEADERBOARD_URL, or --set
# leaderboard_url=... among the arguments), a local one is started on 127.0.0.1 on a free
# port, keeping its SQLite file in the game's data directory, and stopped when the game ends.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRROWEN_TESTS=OFF -DMIRROWEN_BENCH=OFF

hosted="${MIRROWEN_LEADERBOARD_URL:-}"
data_dir="${XDG_DATA_HOME:-$HOME/.local/share}/mirrowen"
prev=""
for arg in "$@"; do
    case "$prev" in
        --set) [[ "$arg" == leaderboard_url=* ]] && hosted="${arg#leaderboard_url=}" ;;
        --data-dir) data_dir="$arg" ;;
    esac
    case "$arg" in
        --set=leaderboard_url=*) hosted="${arg#--set=leaderboard_url=}" ;;
        --data-dir=*) data_dir="${arg#--data-dir=}" ;;
    esac
    prev="$arg"
done

if [[ -n "$hosted" ]]; then
    cmake --build build -j"$(nproc)" --target mirrowen
    exec ./build/mirrowen "$@"
fi

cmake --build build -j"$(nproc)" --target mirrowen mirrowen-leaderboard
mkdir -p "$data_dir"
run_dir="$(mktemp -d)"
server_pid=""
stop_server() {
    if [[ -n "$server_pid" ]] && kill -0 "$server_pid" 2>/dev/null; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    rm -rf "$run_dir"
}
trap stop_server EXIT INT TERM

./build/server/mirrowen-leaderboard --host 127.0.0.1 --port 0 --port-file "$run_dir/port" \
    --store sqlite --db "$data_dir/leaderboard.sqlite" >"$run_dir/server.log" 2>&1 &
server_pid=$!
port=""
for _ in $(seq 100); do
    if [[ -s "$run_dir/port" ]]; then port="$(cat "$run_dir/port")"; break; fi
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
done

set +e
if [[ -n "$port" ]]; then
    echo "leaderboard: local server on 127.0.0.1:$port (scores kept in $data_dir/leaderboard.sqlite)"
    ./build/mirrowen --set "leaderboard_url=http://127.0.0.1:$port/" "$@"
else
    echo "leaderboard: the local server did not start; the game runs without it" >&2
    cat "$run_dir/server.log" >&2
    ./build/mirrowen "$@"
fi
status=$?
exit "$status"
