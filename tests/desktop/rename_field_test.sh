#!/usr/bin/env bash
# The leaderboard's rename box in a real X window (its own Xvfb, no window manager), against a
# real leaderboard server on 127.0.0.1, pressed and typed into with xdotool as a player does:
# click the box, Backspace the old name away, type (a non-ASCII letter too), paste, Enter.
# The server gets the new name and the preferences keep it; Escape leaves the box without
# renaming and the next Escape closes the screen; a board button switches the listed board.
# Usage: rename_field_test.sh MIRROWEN WINDOW_REQUEST MIRROWEN_LEADERBOARD [WxH [SCREENSHOT_PREFIX]]
set -uo pipefail
game=$1
window_request=$2
server=$3
size=${4:-540x960}
shots=${5:-}
work=$(mktemp -d)
source "$(dirname "$0")/desktop_session.sh"
need_tools Xvfb xdotool xdpyinfo xclip curl
trap 'stop_server; cleanup_session' EXIT
start_xvfb

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

start_leaderboard

canvas_geometry
prefs_name() { grep -o '"Name": "[^"]*"' "$work/d1/engine-prefs.json" 2>/dev/null; }
# Waits up to 15 s for the preferences to hold the name $1.
wait_for_name() {
  for _ in $(seq 150); do
    prefs_name | grep -qF "\"Name\": \"$1\"" && return 0
    sleep 0.1
  done
  return 1
}

# Where the controls are, in canvas units (see MenuScene.cpp and LeaderBoardObjects.cpp).
NAME_BOX="250 90"
BOARD_BOMBS="380 1140"

# The player's installation has a best score on the server already, under its old name.
device=0badc0de-0000-4000-8000-00000000feed
mkdir -p "$work/d1"
echo "$device" >"$work/d1/device-id"
curl -s -o /dev/null "${url}send_score?ime=$device&name_game=Block_quorvat_jewelcu&mode_game=Normal&score=500&player_name=Before&avt=0&take=10&page=0&type=0&around=4"

start "$work/d1" --size "$size" --set "leaderboard_url=$url" || exit 1
open_leaderboard
sleep 1.5
shot board-tall-opened

click $NAME_BOX
xdotool key --delay 40 $(printf 'BackSpace %.0s' $(seq 22))
xdotool type --delay 60 'Zoë K'
sleep 0.1
shot rename-typed
printf ' Jr' | xclip -selection clipboard
xdotool key ctrl+v
sleep 0.3
xdotool key Return
wait_for_name 'Zoë K Jr' || fail "the typed and pasted name was not kept: $(prefs_name)"
# The renamed screen's request reaches the server after the name is saved.
for _ in $(seq 100); do
  answer=$(curl -s "${url}get_send_score_three_tab?ime=rename-test&name_game=Block_quorvat_jewelcu&mode_game=Normal&score=0&player_name=Other&avt=0&take=10&page=0&type=2&around=4")
  echo "$answer" | grep -q '"player_name":"Zoë K Jr","score":500' && break
  sleep 0.1
done
echo "$answer" | grep -q '"player_name":"Zoë K Jr","score":500' || fail "the server did not get the new name: $answer"
shot renamed

# Escape leaves the box and keeps the name; the screen stays until the next Escape.
click $NAME_BOX
xdotool type --delay 60 'xyz'
xdotool key Escape
sleep 0.5
click $BOARD_BOMBS 2
shot board-switched
xdotool key Escape
sleep 1
wait_for_name 'Zoë K Jr' || fail "Escape renamed: $(prefs_name)"
kill -0 "$game_pid" 2>/dev/null || fail "the game ended"

"$window_request" close "$window" || fail "the close request could not be sent"
wait_for_end 600 || fail "the game did not end"
[ "$failures" -eq 0 ] && echo "ok: rename field"
exit $((failures > 0))
