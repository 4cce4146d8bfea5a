#!/usr/bin/env bash
# The game in a real X window (its own Xvfb, no window manager), driven by xdotool:
# a close request ends the game at once in every state, F11 and Alt+Enter switch
# fullscreen, and the window's size and position come back on the next run.
# Usage: window_test.sh MIRROWEN CLOSE_REQUEST
set -uo pipefail
game=$1
close_request=$2
for tool in Xvfb xdotool xdpyinfo; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (tools/deps.sh installs it)"; exit 1; }
done
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A display number nobody uses.
for n in $(seq 100 199); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=$n; break; }
done
Xvfb ":$display" -screen 0 1600x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Starts the game with the data folder $1 and the arguments after it; sets game_pid and window.
# A start that dies before showing its window (a busy machine's X server refusing a client)
# is tried once more, and reported with its exit code.
start() {
  start_once "$@" && return 0
  echo "retrying the start ($*)"
  start_once "$@" && return 0
  fail "no window appeared ($*): $start_error"
  cat "$work/game.log"
  return 1
}

start_once() {
  local data=$1
  shift
  "$game" --data-dir "$data" --cache-dir "$work/cache" "$@" >"$work/game.log" 2>&1 &
  game_pid=$!
  window=
  start_error="no window"
  # A loaded machine running a sanitizer build can take a while.
  for _ in $(seq 900); do
    grep -q 'first frame presented' "$work/game.log" && break
    if ! kill -0 "$game_pid" 2>/dev/null; then
      wait "$game_pid"
      start_error="the game ended at once with code $?"
      game_pid=
      return 1
    fi
    sleep 0.1
  done
  window=$(xdotool search --onlyvisible --name '^Mirrowen$' 2>/dev/null | head -1)
  if [ -z "$window" ]; then
    kill "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
    game_pid=
    return 1
  fi
}

# Sends a close request and waits (bounded) for the game to end; true when it ended cleanly.
close_and_wait() {
  local what=$1
  "$close_request" "$window" || { fail "$what: the close request could not be sent"; return 1; }
  for _ in $(seq 600); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$game_pid" 2>/dev/null; then
    fail "$what: the game ignored the close request"
    kill "$game_pid"
    wait "$game_pid" 2>/dev/null
    game_pid=
    return 1
  fi
  wait "$game_pid"
  local code=$?
  game_pid=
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

# Fullscreen keys, and the placement coming back.
prefs="$work/d6/engine-prefs.json"
start "$work/d6" --type 10 && {
  sleep 2
  xdotool windowsize "$window" 700 800
  xdotool windowmove "$window" 40 50
  sleep 1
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
  sleep 1
  grep -q 'host: fullscreen' "$work/game.log" || fail "F11 did not switch to fullscreen"
  close_and_wait "closed in fullscreen"
}
grep -q '"window": "700,800,40,50,1"' "$prefs" || fail "fullscreen was not kept: $(cat "$prefs" 2>/dev/null)"
start "$work/d6" --type 10 && {
  sleep 2
  grep -q 'host: fullscreen' "$work/game.log" || fail "the next run did not start fullscreen"
  over_window
  xdotool key alt+Return
  sleep 1
  grep -q 'host: windowed' "$work/game.log" || fail "Alt+Enter did not leave fullscreen"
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
