#!/usr/bin/env bash
# The game's window under a window manager (openbox, which frames its windows with a title
# bar): a window moved by the player opens at the same place on every later run, after a
# fullscreen round trip too, instead of creeping by the frame's size.
# Usage: window_manager_test.sh MIRROWEN WINDOW_REQUEST
set -uo pipefail
game=$1
window_request=$2
work=$(mktemp -d)
source "$(dirname "$0")/desktop_session.sh"
need_tools Xvfb xdotool xdpyinfo openbox
wm_pid=
stop_wm() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  wm_pid=
}
trap 'stop_wm; cleanup_session' EXIT
start_xvfb

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

openbox --sm-disable --config-file /dev/null >"$work/wm.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || { echo "FAIL: openbox did not start"; cat "$work/wm.log"; exit 1; }

# The client area's top-left corner on the screen, as "X,Y".
position() { xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9-]*,[0-9-]*\).*/\1/p'; }

# Checks that the window stands where it was placed; $1 says when.
expect_placed() {
  local now
  now=$(position)
  if [ "$now" = "$placed" ]; then echo "ok: $1 at $now"; else fail "$1 at $now, not at $placed"; fi
}

close_and_wait() {
  "$window_request" close "$window" || { fail "$1: the close request could not be sent"; return 1; }
  wait_for_end 600 || { fail "$1: the game ignored the close request"; return 1; }
  [ "$code" -eq 0 ] || fail "$1: exit code $code"
}

# Waits (up to about 10 s) until the window's position has held still for a second, so the
# window manager has framed or moved it; then gives the game a moment to see the last move.
settle() {
  local last= same=0 now
  for _ in $(seq 100); do
    now=$(position)
    if [ -n "$now" ] && [ "$now" = "$last" ]; then
      same=$((same + 1))
      [ "$same" -ge 10 ] && break
    else
      same=0
    fi
    last=$now
    sleep 0.1
  done
  sleep 0.3
}

data="$work/d"
start "$data" --type 10 && {
  settle
  xdotool windowmove "$window" 640 100
  settle
  placed=$(position)
  echo "placed at $placed"
  close_and_wait "the first run"
}
for run in 2 3; do
  start "$data" --type 10 && {
    settle
    expect_placed "run $run opened"
    close_and_wait "run $run"
  }
done

# Leaving fullscreen comes back to the same place, and so does the run after it.
start "$data" --type 10 && {
  settle
  xdotool key --window "$window" F11
  wait_for_log 'host: fullscreen' 100 || fail "F11 did not switch to fullscreen"
  settle
  xdotool key --window "$window" F11
  wait_for_log 'host: windowed' 100 || fail "the second F11 did not leave fullscreen"
  settle
  expect_placed "back from fullscreen"
  close_and_wait "the fullscreen run"
}
start "$data" --type 10 && {
  settle
  expect_placed "the run after fullscreen opened"
  close_and_wait "the last run"
}

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; cat "$work/game.log"; exit 1; }
echo "all window manager checks passed"
