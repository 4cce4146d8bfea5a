#!/usr/bin/env bash
# Hosts the built web folder the way it should be hosted: compressed (the build's .br/.gz
# copies), hashed files cached for a year, index.html, sw.js and config.json revalidated on every
# load, and the leaderboard server started beside it behind /leaderboard/ (config.json's default
# address), its scores in build-web/leaderboard.sqlite.
#   bash tools/web_serve.sh [SITE_DIR] [PORT]            (default build-web/site 8000)
# The leaderboard server is MIRROWEN_LEADERBOARD when set, else the one built in build/ or
# build-asan/, else mirrowen-leaderboard on PATH (the Debian package); none: the site alone.
# MIRROWEN_HOST=0.0.0.0 serves other machines (a phone on the same network).
set -euo pipefail
cd "$(dirname "$0")/.."
site="${1:-build-web/site}"
port="${2:-8000}"
host="${MIRROWEN_HOST:-127.0.0.1}"
board_port="${MIRROWEN_LEADERBOARD_PORT:-8731}"
[ -f "$site/index.html" ] || {
  echo "no web build in $site: run bash tools/web_build.sh first" >&2
  exit 1
}

board="${MIRROWEN_LEADERBOARD:-}"
for candidate in build/server/mirrowen-leaderboard build-asan/server/mirrowen-leaderboard; do
  [ -n "$board" ] || [ ! -x "$candidate" ] || board="$candidate"
done
[ -n "$board" ] || board="$(command -v mirrowen-leaderboard || true)"

args=()
pids=()
# Stopping the script (Ctrl-C, kill) stops both servers.
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT INT TERM
if [ -n "$board" ]; then
  mkdir -p build-web
  # Same origin as the page (through the proxy), so the server needs no --allow-origin.
  "$board" --host 127.0.0.1 --port "$board_port" --db build-web/leaderboard.sqlite &
  pids+=($!)
  args=(--leaderboard "http://127.0.0.1:$board_port")
  echo "leaderboard server $board on 127.0.0.1:$board_port, behind /leaderboard/"
else
  echo "no leaderboard server found (build it, or set MIRROWEN_LEADERBOARD): the site alone" >&2
fi
node web/serve.mjs "$site" --host "$host" --port "$port" "${args[@]}" &
pids+=($!)
wait "${pids[-1]}"
