#!/usr/bin/env bash
# A second copy started on a data folder in use says so in a window of its own, waits for the
# player to dismiss it, and ends with code 3 leaving the folder untouched.
# Usage: second_copy_test.sh MIRROWEN [SCREENSHOT]
set -uo pipefail
game=$1
shot=${2:-}
work=$(mktemp -d)
source "$(dirname "$0")/desktop_session.sh"
need_tools Xvfb xdotool xdpyinfo flock
holder_pid=
trap 'kill "$holder_pid" 2>/dev/null; cleanup_session' EXIT
fail() { echo "FAIL: $*"; cat "$work/game.log" 2>/dev/null; exit 1; }
start_xvfb

# The first copy, as far as the lock goes.
mkdir -p "$work/data"
echo "BEST : 77 : System.Int32" >"$work/data/PlayerPrefs.txt"
flock -n -F "$work/data/mirrowen.lock" sleep 600 >/dev/null 2>&1 &
holder_pid=$!
sleep 0.5

"$game" --data-dir "$work/data" --cache-dir "$work/cache" --type 10 >"$work/game.log" 2>&1 &
game_pid=$!
window=
for _ in $(seq 600); do
  window=$(xdotool search --onlyvisible --name '^Mirrowen$' 2>/dev/null | head -1)
  [ -n "$window" ] && break
  kill -0 "$game_pid" 2>/dev/null || fail "the second copy ended without showing why"
  sleep 0.1
done
[ -n "$window" ] || fail "no message window appeared"
sleep 0.5
kill -0 "$game_pid" 2>/dev/null || fail "the message did not wait for the player"
[ -n "$shot" ] && import -window root -crop 1024x768+288+216 "$shot" 2>/dev/null

xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key Return
wait_for_end 100 || fail "Enter did not dismiss the message"
[ "$code" -eq 3 ] || fail "exit code $code, not 3"
grep -q 'Another copy of the game is already using' "$work/game.log" || fail "the reason is not on standard error"
[ "$(cat "$work/data/PlayerPrefs.txt")" = "BEST : 77 : System.Int32" ] || fail "the other copy's store changed"
echo "ok: the second copy said so in a window and ended with code 3"
