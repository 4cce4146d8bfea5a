#!/usr/bin/env bash
# A second copy started on a data folder in use says so in a window of its own, waits for the
# player to dismiss it, and ends with code 3 leaving the folder untouched. Both ways the notice
# can be drawn are played, each on an X server whose fonts are chosen here: SDL's own box (it
# needs X bitmap fonts: the server gets the misc fonts) and the game's own window (the server
# has only its built-in font, which SDL's box cannot use).
# Usage: second_copy_test.sh MIRROWEN [SCREENSHOT]   (the screenshot is of the game's own window)
set -uo pipefail
game=$1
shot=${2:-}
work=$(mktemp -d)
source "$(dirname "$0")/desktop_session.sh"
need_tools Xvfb xdotool xdpyinfo xwininfo xprop flock
misc_fonts=/usr/share/fonts/X11/misc
holder_pid=
stop_holder() {
  [ -n "$holder_pid" ] && kill "$holder_pid" 2>/dev/null && wait "$holder_pid" 2>/dev/null
  holder_pid=
}
trap 'stop_holder; cleanup_session' EXIT
failures=0
fail() {
  echo "FAIL: $case_name: $*"
  cat "$work/game.log" 2>/dev/null
  failures=$((failures + 1))
}

[ -s "$misc_fonts/fonts.dir" ] || { echo "FAIL: no X bitmap fonts in $misc_fonts (tools/deps.sh installs xfonts-base)"; exit 1; }

# The top-level window named Mirrowen once it is on screen, by the X server's own list: SDL's
# box sets its name only as UTF-8, which xdotool's name search does not see. The game's own
# window is made hidden and shown once laid out.
notice_window() {
  local id
  id=$(xwininfo -root -children 2>/dev/null | awk '$2 == "\"Mirrowen\":" { print $1; exit }')
  [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$id"
}

# Which notice window $1 is: the game's own is a normal window of class mirrowen, SDL's box a
# dialog without a class.
notice_kind() {
  local props
  props=$(xprop -id "$1" WM_CLASS _NET_WM_WINDOW_TYPE 2>/dev/null)
  if echo "$props" | grep -q '"mirrowen"'; then
    echo own
  elif echo "$props" | grep -q '_NET_WM_WINDOW_TYPE_DIALOG'; then
    echo sdl
  else
    echo unknown
  fi
}

# The notice expected as KIND (own, sdl) on an X server with the font path FONT_PATH; NAME says
# which case it is.
second_copy() {
  local kind=$1 font_path=$2 before=$failures data="$work/$1/data" lock window= shown
  case_name=$3
  start_xvfb "$font_path"
  # The first copy, as far as the lock goes, waited for until it holds the lock (it waits for
  # the lock itself, so that the probe below can never make it give up).
  mkdir -p "$data"
  echo "BEST : 77 : System.Int32" >"$data/PlayerPrefs.txt"
  lock="$data/mirrowen.lock"
  flock -F "$lock" sleep 600 >/dev/null 2>&1 &
  holder_pid=$!
  for _ in $(seq 300); do
    flock -n "$lock" true 2>/dev/null || break
    sleep 0.1
  done
  flock -n "$lock" true 2>/dev/null && { fail "the stand-in first copy did not take the lock"; stop_holder; stop_xvfb; return; }

  "$game" --data-dir "$data" --cache-dir "$work/$1/cache" --type 10 >"$work/game.log" 2>&1 &
  game_pid=$!
  # A loaded machine running a sanitizer build can take a while.
  for _ in $(seq 900); do
    window=$(notice_window)
    [ -n "$window" ] && break
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$window" ]; then
    kill -0 "$game_pid" 2>/dev/null && fail "no message window appeared" || fail "the second copy ended without showing why"
    stop_holder
    stop_xvfb
    return
  fi
  shown=$(notice_kind "$window")
  [ "$shown" = "$kind" ] || fail "the notice was drawn as '$shown', not '$kind'"
  sleep 0.5
  kill -0 "$game_pid" 2>/dev/null || fail "the message did not wait for the player"
  if [ "$kind" = own ] && [ -n "$shot" ]; then
    import -window root -crop 1024x768+288+216 "$shot" 2>/dev/null || echo "no screenshot: ImageMagick's import is needed"
  fi

  xdotool windowfocus --sync "$window" 2>/dev/null
  xdotool key Return
  if wait_for_end 100; then
    [ "$code" -eq 3 ] || fail "exit code $code, not 3"
  else
    fail "Enter did not dismiss the message"
  fi
  grep -q 'Another copy of the game is already using' "$work/game.log" || fail "the reason is not on standard error"
  [ "$(cat "$data/PlayerPrefs.txt")" = "BEST : 77 : System.Int32" ] || fail "the other copy's store changed"
  stop_holder
  stop_xvfb
  [ "$failures" -eq "$before" ] && echo "ok: $case_name: the second copy said so in a window and ended with code 3"
}

second_copy sdl "$misc_fonts,built-ins" "SDL's box"
second_copy own built-ins "the game's own window"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "all second-copy checks passed"
