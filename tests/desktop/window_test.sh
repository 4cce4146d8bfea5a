#!/usr/bin/env bash
# The game in a real X window (its own Xvfb, no window manager), driven by xdotool:
# a close request ends the game at once in every state, F11 and Alt+Enter switch
# fullscreen, and the window's size and position come back on the next run.
# Usage: window_test.sh MIRROWEN WINDOW_REQUEST
set -uo pipefail
game=$1
window_request=$2
work=$(mktemp -d)
source "$(dirname "$0")/desktop_session.sh"
need_tools Xvfb xdotool xdpyinfo
trap cleanup_session EXIT
start_xvfb

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Sends a close request and waits (bounded) for the game to end; true when it ended cleanly.
close_and_wait() {
  local what=$1
  "$window_request" close "$window" || { fail "$what: the close request could not be sent"; return 1; }
  wait_for_end 600 || { fail "$what: the game ignored the close request"; return 1; }
  [ "$code" -eq 0 ] || { fail "$what: exit code $code"; cat "$work/game.log"; return 1; }
  grep -q 'host: close requested' "$work/game.log" || { fail "$what: the close was not seen as one"; return 1; }
  echo "ok: $what"
}

park_pointer() { xdotool mousemove 0 0; }
over_window() { xdotool mousemove --window "$window" 270 480; sleep 0.2; }

# Closing in each state, on a fresh installation, without touching the window first where
# the state allows it.
park_pointer
start "$work/d1" --type 10 && close_and_wait "closed during the board's opening"
start "$work/d2" --type 10 && { sleep 5; close_and_wait "closed on an idle board before any input"; }
start "$work/d3" && { sleep 3; close_and_wait "closed in the menu"; }
start "$work/d4" --type 8 && {
  sleep 5; over_window; xdotool key Escape; sleep 1
  close_and_wait "closed with the settings dialog open"
}
start "$work/d5" --type 8 && {
  sleep 5; over_window; xdotool mousedown 1; sleep 0.5
  close_and_wait "closed with the mouse button held"
  xdotool mouseup 1
}
park_pointer

# The menu's back key leaves the game through the same engine call the quit button makes.
start "$work/d7" && {
  sleep 3
  # A busy machine may still be opening the menu: the key is pressed again until the game ends.
  for _ in $(seq 12); do
    over_window; xdotool key Escape
    ended_within 50 && break
  done
  if wait_for_end 600 && [ "$code" -eq 0 ] && grep -q 'host: quitting' "$work/game.log"; then
    echo "ok: Escape in the menu quits"
  else
    fail "Escape in the menu did not end the game"; cat "$work/game.log"
  fi
}
park_pointer

# Fullscreen keys, and the placement coming back.
prefs="$work/d6/engine-prefs.json"
start "$work/d6" --type 10 && {
  sleep 2
  timeout 10 xdotool windowsize --sync "$window" 700 800
  timeout 10 xdotool windowmove --sync "$window" 40 50
  close_and_wait "closed after a resize"
}
grep -q '"window": "700,800,40,50,0"' "$prefs" || fail "the placement was not kept: $(cat "$prefs" 2>/dev/null)"
start "$work/d6" --type 10 && {
  sleep 2
  geometry=$(xdotool getwindowgeometry "$window")
  echo "$geometry" | grep -q 'Geometry: 700x800' || fail "the size did not come back: $geometry"
  echo "$geometry" | grep -q 'Position: 40,50' || fail "the position did not come back: $geometry"
  over_window
  xdotool key F11
  wait_for_log 'host: fullscreen' 100 || fail "F11 did not switch to fullscreen"
  close_and_wait "closed in fullscreen"
}
grep -q '"window": "700,800,40,50,1"' "$prefs" || fail "fullscreen was not kept: $(cat "$prefs" 2>/dev/null)"
start "$work/d6" --type 10 && {
  wait_for_log 'host: fullscreen' 100 || fail "the next run did not start fullscreen"
  over_window
  xdotool key alt+Return
  wait_for_log 'host: windowed' 100 || fail "Alt+Enter did not leave fullscreen"
  close_and_wait "closed after leaving fullscreen"
}
grep -q '"window": "700,800,40,50,0"' "$prefs" || fail "leaving fullscreen was not kept: $(cat "$prefs" 2>/dev/null)"

# A damaged remembered placement opens the default window.
mkdir -p "$work/d7"
printf '{"window": "99999,-4,nonsense"}' >"$work/d7/engine-prefs.json"
start "$work/d7" --type 10 && {
  sleep 2
  geometry=$(xdotool getwindowgeometry "$window")
  echo "$geometry" | grep -q 'Geometry: 540x960' || fail "a damaged placement was used: $geometry"
  close_and_wait "closed after a damaged placement"
}

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "all window checks passed"
