#!/usr/bin/env bash
# Games played in a real X window with xdotool, at an uneven frame rate (extra waits after
# the frames, in turn), replay headless to the same game: for each game type the state after
# every drop (board, tray, score, items, clock, flags) is the window's, and the checker the
# server runs accepts the replay with the window's score.
# Usage: replay_window_test.sh MIRROWEN MIRROWEN_VERIFY ASSETS
set -uo pipefail
game=$1
verify=$2
assets=$3
work=$(mktemp -d)
source "$(dirname "$0")/desktop_session.sh"
need_tools Xvfb xdotool xdpyinfo python3
trap cleanup_session EXIT
start_xvfb

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A player past the tutorial who has seen both tips: each board opens into play.
new_installation() {
  mkdir -p "$1"
  printf '%s' 'BlockTarnelblock_tarnel_help : 4 : System.Int32 ; BlockTarnelblock_tip_time : True : System.Boolean ; BlockTarnelblock_tip_boomb : True : System.Boolean' \
    >"$1/PlayerPrefs.txt"
}

# Presses a tray slot and carries the finger up to a point over the board, in uneven steps.
# A drag that finds no piece, or lands where the piece does not fit, puts nothing down; the
# replay holds only what the game took.
drag() {
  local x=$1 up=$2 side=$3
  xdotool mousemove --window "$window" "$x" 770
  sleep 0.15
  xdotool mousedown 1
  sleep 0.25
  for k in $(seq 10); do
    xdotool mousemove --window "$window" $((x + side * k)) $((770 - up * k / 10))
    sleep 0.02
  done
  sleep 0.1
  xdotool mouseup 1
  sleep 0.2
}

# The rules' part of each state (what a replay decides), one line per drop.
rules_states() {
  python3 - "$1" <<'PY'
import json, sys
def rules(s):
    out = {k: s[k] for k in ("scene", "gameType", "score", "flags", "tray", "countStep", "ratioShowRocket", "items") if k in s}
    out["cells"] = s["board"]["cells"]
    return json.dumps(out, sort_keys=True)
src = sys.argv[1]
if src.endswith(".jsonl"):
    for line in open(src):
        if line.strip(): print(rules(json.loads(line)))
else:
    for s in json.load(open(src))["replay"]["drops"]: print(rules(s))
PY
}

play_type() {
  local type=$1 data="$work/data-$1" trace="$work/trace-$1.jsonl"
  new_installation "$data"
  start "$data" --type "$type" --seed $((4100 + type)) --size 540x960 \
    --set frame_pattern_ms=0,23,4,41,9,0,15 --set "replay_trace=$trace" || return
  sleep 4
  local slots=(100 246 420) ups=(200 250 300 180 330) sides=(-4 0 5 2 -2)
  for k in $(seq 0 23); do
    drag "${slots[$((k % 3))]}" "${ups[$((k % 5))]}" "${sides[$((k % 5))]}"
  done
  sleep 2
  "$window_request" close "$window" 2>/dev/null || kill "$game_pid"
  wait_for_end 600
  local drops
  drops=$(grep -c . "$trace" 2>/dev/null || echo 0)
  [ "$drops" -ge 5 ] || { fail "type $type: only $drops drops were made in the window"; cat "$work/game.log"; return; }
  [ -s "$trace.mwr" ] || { fail "type $type: no replay was written"; return; }

  "$game" --headless --assets "$assets" --data-dir "$work/headless-$type" --cache-dir "$work/cache" \
    --replay "$trace.mwr" --dump "$work/again-$type.json" >"$work/again-$type.log" 2>&1
  local code=$?
  [ "$code" -eq 0 ] || { fail "type $type: the headless replay ended with $code"; cat "$work/again-$type.log"; }
  rules_states "$trace" >"$work/window-$type.txt"
  rules_states "$work/again-$type.json" >"$work/replayed-$type.txt"
  if ! cmp -s "$work/window-$type.txt" "$work/replayed-$type.txt"; then
    fail "type $type: the replay differs from the window's game"
    diff <(cut -c1-400 "$work/window-$type.txt") <(cut -c1-400 "$work/replayed-$type.txt") | head -8
  fi
  local verdict score
  verdict=$("$verify" --assets "$assets" "$trace.mwr")
  score=$(tail -1 "$trace" | python3 -c 'import json,sys; print(json.loads(sys.stdin.read())["score"])')
  case "$verdict" in
    *'"ok":true'*"\"score\":$score,"*) echo "ok: type $type: $drops drops replayed, the checker accepts score $score" ;;
    *) fail "type $type: the checker said $verdict (the window's score was $score)" ;;
  esac
}

window_request=${WINDOW_REQUEST:-}
for type in 8 9 10 11; do play_type "$type"; done
[ "$failures" -eq 0 ] && echo "all replay window checks passed"
exit $((failures > 0))
