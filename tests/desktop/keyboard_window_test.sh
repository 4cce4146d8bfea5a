#!/usr/bin/env bash
# The game in a real X window (its own Xvfb, no window manager) played with key presses alone
# (xdotool; the pointer only parks over the window so that the keys go to it, no button is
# pressed): a whole game to its end and the next one started from the game-over screen; the
# settings, options, controls, the tip, the leaderboard and its rename box (a new name typed)
# opened and closed; a key moved on the controls screen drops a piece after a restart, and the
# old key no longer does. The game writes what it shows to a trace (setting ui_trace) that the
# checks wait on.
# Usage: keyboard_window_test.sh MIRROWEN MIRROWEN_LEADERBOARD [WxH [SCREENSHOT_PREFIX]]
set -uo pipefail
game=$1
server=$2
size=${3:-540x960}
shots=${4:-}
work=$(mktemp -d)
source "$(dirname "$0")/desktop_session.sh"
need_tools Xvfb xdotool xdpyinfo jq curl
trap 'stop_server; cleanup_session' EXIT
start_xvfb

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
start_leaderboard

trace=
ui() { tail -1 "$trace" 2>/dev/null; }
# Waits up to $2 tenths of a second for the trace's last line to pass the jq test $1.
wait_ui() {
  for _ in $(seq "$2"); do
    ui | jq -e "$1" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}
# A key press (xdotool's names) to the window under the parked pointer.
key() { xdotool key --delay 30 "$@"; }
# Presses the key and waits for the trace to change (a busy machine draws frames late).
key_and_wait() {
  local before
  before=$(ui)
  key "$1"
  for _ in $(seq "${2:-50}"); do
    [ "$(ui)" != "$before" ] && return 0
    sleep 0.1
  done
  return 1
}
# Tab round the open screen until the focus stands on $1.
focus_on() {
  for _ in $(seq 40); do
    wait_ui ".focus == \"$1\"" 1 && return 0
    key_and_wait Tab 30
  done
  wait_ui ".focus == \"$1\"" 10
}
# Focus on $1, Enter, and wait for the open dialog to be $2.
press_to() {
  focus_on "$1" || { fail "the focus never reached $1 ($(ui))"; return 1; }
  key Return
  wait_ui ".dialog == $2" 100 || { fail "Enter on $1 did not open dialog $2 ($(ui))"; return 1; }
}
back_to() {
  key Escape
  wait_ui ".dialog == $1" 100 || { fail "Escape did not go back to dialog $1 ($(ui))"; return 1; }
}
# A player past the tutorial; the tips not yet seen.
new_installation() {
  mkdir -p "$1"
  printf '%s' 'BlockTarnelblock_tarnel_help : 4 : System.Int32' >"$1/PlayerPrefs.txt"
}
launch() {
  local data=$1
  shift
  trace="$data/ui.jsonl"
  rm -f "$trace"
  start "$data" --size "$size" --set "ui_trace=$trace" --set ads_enabled=false \
    --set "leaderboard_url=$url" "$@" || return 1
  xdotool mousemove --window "$window" 2 2
}
close_game() {
  kill "$game_pid" 2>/dev/null
  wait "$game_pid" 2>/dev/null
  game_pid=
}

# --- A whole game to its end, with Tab (the next piece) and Enter (drop it where it fits).
play_to_the_end() {
  local data=$1 type=$2
  launch "$data" --type "$type" --seed $((7100 + type)) || return
  wait_ui '.scene == "GamePlay"' 300 || { fail "type $type: the board did not open"; return; }
  local drops=0 before
  for _ in $(seq 400); do
    ui | jq -e '.gameOver' >/dev/null && break
    if ui | jq -e '.dialog == 11' >/dev/null; then
      key Escape
      wait_ui '.dialog == 0' 50
      continue
    fi
    before=$(ui | jq -c '[.score, .countStep]')
    key Tab Return
    for _ in $(seq 50); do
      [ "$(ui | jq -c '[.score, .countStep]')" != "$before" ] && { drops=$((drops + 1)); break; }
      ui | jq -e '.gameOver' >/dev/null && break
      sleep 0.1
    done
  done
  wait_ui '.gameOver' 10 || { fail "type $type: no game over after $drops drops ($(ui))"; return; }
  [ "$drops" -ge 5 ] || fail "type $type: only $drops drops"
  local score
  score=$(ui | jq .score)
  grep -q "\"said\":\"Game over. Score $score" "$trace" || fail "type $type: the end was not spoken"
  # The continue offer, declined, may come first; a first game's score is a new best, whose
  # celebration opens over the game-over screen.
  wait_ui '.dialog == 7 or .dialog == 10' 600 || { fail "type $type: no new best shown ($(ui))"; return; }
  if ui | jq -e '.dialog == 7' >/dev/null; then
    key Escape
    wait_ui '.dialog == 10' 600 || { fail "type $type: no new best after the offer ($(ui))"; return; }
  fi
  key Escape
  wait_ui '.dialog == 2' 100 || { fail "type $type: no game-over screen ($(ui))"; return; }
  focus_on ButtonResume || { fail "type $type: the focus never reached play again"; return; }
  key Return
  wait_ui '.gameOver == false and .score == 0 and .dialog == 0' 300 || fail "type $type: play again did not start a game ($(ui))"
  echo "ok: type $type played to its end with the keys ($drops drops, score $score) and started again"
  close_game
}

new_installation "$work/game"
play_to_the_end "$work/game" 8

# --- Every dialog of the menu, the leaderboard's rename box, and the tip, with keys alone.
mkdir -p "$work/d1"
new_installation "$work/d1"
launch "$work/d1" || exit 1
wait_ui '.scene == "Menu"' 300 || fail "no menu"
focus_on ButtonSetting && shot focus-menu
press_to ButtonSetting 1
focus_on ButtonOptions && shot focus-settings
press_to ButtonOptions 20
focus_on ButtonTextSize && key Return && sleep 0.3 && key Return && sleep 0.5 && shot options-150
press_to ButtonControls 21 && focus_on Key_up && shot controls
back_to 20
back_to 1
back_to 0
press_to ButtonRank 3
# The box starts editing on Enter; the old name goes with Backspace, the new one is typed.
focus_on InputName || fail "the focus never reached the name box"
key Return
sleep 0.5
key $(printf 'BackSpace %.0s' $(seq 22))
xdotool type --delay 60 'Kai Keys'
key Return
for _ in $(seq 150); do
  grep -q '"Name": "Kai Keys"' "$work/d1/engine-prefs.json" 2>/dev/null && break
  sleep 0.1
done
grep -q '"Name": "Kai Keys"' "$work/d1/engine-prefs.json" || fail "the typed name was not kept"
back_to 0
close_game
echo "ok: settings, options, controls, leaderboard and rename with the keys"

launch "$work/d1" --type 9 || exit 1
wait_ui '.dialog == 11' 300 || fail "the clock's tip did not open on a first timed game ($(ui))"
back_to 0 && echo "ok: the tip closed with Escape"
close_game

# --- A key moved on the controls screen plays after a restart; the old key no longer does.
launch "$work/d1" || exit 1
wait_ui '.scene == "Menu"' 300
press_to ButtonSetting 1
press_to ButtonOptions 20
press_to ButtonControls 21
focus_on Key_confirm && key Return && sleep 0.5 && key e
sleep 0.5
back_to 20
close_game
launch "$work/d1" --type 8 --seed 7300 || exit 1
wait_ui '.scene == "GamePlay" and .dialog == 0' 300
sleep 2
# Enter with a piece carried: nothing drops, so the first Escape puts the piece back and only
# the second opens the settings.
key Tab Return Escape Escape
wait_ui '.dialog == 1' 100 || fail "the settings did not open ($(ui))"
ui | jq -e '.score == 0' >/dev/null || fail "Enter still drops after the move: $(ui)"
back_to 0
key Tab e
wait_ui '.score > 0' 100 && echo "ok: the moved key drops after a restart" || fail "E did not drop ($(ui))"
close_game

[ "$failures" -eq 0 ] && echo "all keyboard window checks passed"
exit $((failures > 0))
