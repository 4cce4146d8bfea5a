#!/usr/bin/env bash
# The display lost under a running game, in a real X window on an Xvfb of the test's own: a piece
# is dropped with the mouse (the game saves after the drop), the timed board's clock runs on,
# then the X server is killed (kill -9) or another client destroys the window. The game must end
# by itself with one clear log line and exit code 4, with no sanitizer report, and the next start
# (headless) must bring back the game as it was at the loss: the drop's board, tray and score,
# and the clock seconds that ran after the drop's save.
# Usage: lost_display_test.sh MIRROWEN WINDOW_REQUEST
set -uo pipefail
game=$1
window_request=$2
work=$(mktemp -d)
source "$(dirname "$0")/desktop_session.sh"
need_tools Xvfb xdotool xdpyinfo jq
trap cleanup_session EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A player past the tutorial who has seen the timed board's tip: the board opens into play.
new_installation() {
  mkdir -p "$1"
  printf '%s' 'BlockTarnelblock_tarnel_help : 4 : System.Int32 ; BlockTarnelblock_tip_time : True : System.Boolean' \
    >"$1/PlayerPrefs.txt"
}

# Seed 7 deals an L of five squares into the middle slot; pressed on its lower left square and
# carried a little way up, it lands on the empty board (the piece rides above the finger).
drop_piece() {
  xdotool mousemove --window "$window" 246 770
  sleep 0.3
  xdotool mousedown 1
  sleep 0.5
  for k in $(seq 12); do
    xdotool mousemove --window "$window" 246 $((770 - k * 12))
    sleep 0.03
  done
  sleep 0.3
  xdotool mouseup 1
}

has_saved_game() { grep -q 'MapData0808R : {' "$1/PlayerPrefs.txt" 2>/dev/null; }

wait_for_saved_game() {
  for _ in $(seq "$2"); do
    has_saved_game "$1" && return 0
    sleep 0.1
  done
  return 1
}

# A busy machine may still be sliding the tray in when the mouse comes: a drag that dropped
# nothing is made again (pressing the emptied slot after a drop does nothing).
drop_and_wait_for_save() {
  for _ in 1 2 3; do
    drop_piece
    wait_for_saved_game "$1" 50 && return 0
  done
  wait_for_saved_game "$1" 150
}

# The state a headless start shows on the data folder $1 (a copy, so the folder stays as it was).
restored() {
  rm -rf "$work/restore"
  cp -r "$1" "$work/restore"
  "$game" --headless --data-dir "$work/restore" --cache-dir "$work/cache" --type 9 --seconds 3 \
    --dump "$2" >"$work/restore.log" 2>&1 || { fail "the headless start failed"; cat "$work/restore.log"; }
}

# Case HOW (kill: the X server is killed; destroy: the window is destroyed by another client),
# what that is called, and the log line the game must end with.
lose_display() {
  local how=$1 name=$2 line=$3 data="$work/$1" before=$failures
  start_xvfb
  new_installation "$data"
  start "$data" --type 9 --seed 7 || { stop_xvfb; return; }
  sleep 3  # the tray slides in
  if ! drop_and_wait_for_save "$data"; then
    fail "$name: no saved game after the drop"
    stop_xvfb
    return
  fi
  cp -r "$data" "$work/$how-at-drop"
  sleep 3  # the clock runs on: only the save at the loss keeps these seconds
  case $how in
    kill) kill -9 "$xvfb_pid" && { wait "$xvfb_pid"; } 2>/dev/null ;;
    destroy) "$window_request" destroy "$window" || fail "$name: the window could not be destroyed" ;;
  esac
  wait_for_end 300 || { fail "$name: the game did not end by itself"; stop_xvfb; return; }
  stop_xvfb
  local log="$work/game.log"
  [ "$code" -eq 4 ] || fail "$name: exit code $code, not 4"
  [ "$(grep -c -E "^\[error\] host: $line\$" "$log")" -eq 1 ] || fail "$name: not the one line '$line'"
  ! grep -q $'\r' "$log" || fail "$name: a line of the log holds a carriage return"
  ! grep -q -E 'Sanitizer|runtime error|X Error|XIO' "$log" || fail "$name: the log shows a fault"
  [ "$failures" -eq "$before" ] || cat "$log"

  restored "$work/$how-at-drop" "$work/$how-drop.json"
  restored "$data" "$work/$how-lost.json"
  local game_of='.final | {score, board: .board.cells, tray}'
  [ "$(jq -c "$game_of" "$work/$how-drop.json")" = "$(jq -c "$game_of" "$work/$how-lost.json")" ] ||
    fail "$name: the restored game is not the one of the drop"
  [ "$(jq '.final.tray | length' "$work/$how-lost.json")" -eq 2 ] || fail "$name: the drop is not in the restored tray"
  local at_drop lost
  at_drop=$(jq '.final.items.clock.seconds' "$work/$how-drop.json")
  lost=$(jq '.final.items.clock.seconds' "$work/$how-lost.json")
  [ "$lost" -lt "$at_drop" ] || fail "$name: the clock came back at $lost s, as saved after the drop ($at_drop s)"
  [ "$failures" -eq "$before" ] && echo "ok: $name (clock at $at_drop s after the drop, $lost s at the loss)"
}

saved='the game in progress was saved; exiting with code 4'
# A window destroyed under the game fails whichever request reaches the server first: one on
# the window (BadWindow, 3) or the frame's shared-memory picture (BadDrawable, 9).
lose_display kill "X server killed" "the display connection was lost; $saved"
lose_display destroy "window destroyed" "the display refused a request \(X error [39], request [0-9.]+\); $saved"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "all lost-display checks passed"
