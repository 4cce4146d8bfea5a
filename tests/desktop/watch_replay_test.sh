#!/usr/bin/env bash
# Watching a replay in a real X window (its own Xvfb), driven by xdotool as a player would: a
# game against the clock runs out, the game-over screen's watch button opens its replay, and
# the playback bar's pause, speed, track and save buttons do what they say. What the game did
# is read from its log: each control logs where the game stands.
# Usage: watch_replay_test.sh MIRROWEN
set -uo pipefail
game=$1
work=$(mktemp -d)
source "$(dirname "$0")/desktop_session.sh"
need_tools Xvfb xdotool xdpyinfo
trap cleanup_session EXIT
start_xvfb

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Window points at 540 x 960 (the canvas is 720 x 1280 units, 0.75 pixel each).
TRAY_MIDDLE=(270 775)
BOARD_MIDDLE=(270 420)
WATCH=(182 746)
PAUSE=(45 915)
SPEED=(116 915)
TRACK_FROM=(180 922)
TRACK_TO=(330 922)
TRACK_LEFT=165
TRACK_RIGHT=390
SAVE=(431 915)
CLOSE=(499 915)

press() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
# The last number of the last log line matching $1.
last_number() { grep -- "$1" "$work/game.log" | tail -1 | grep -o '[0-9]\+' | tail -1; }
count() { grep -c -- "$1" "$work/game.log"; }

# A returning player who has seen the clock's tip and holds a best score this game cannot beat:
# no tip, no celebration, no ads over the game-over screen.
mkdir -p "$work/data"
printf '%s' 'BlockTarnelblock_tarnel_help : 4 : System.Int32 ; BlockTarnelblock_tip_time : True : System.Boolean ; BEST0808R : 999999 : System.Int32' >"$work/data/PlayerPrefs.txt"
start "$work/data" --type 9 --size 540x960 --seed 424242 --set ads_enabled=false || exit 1
sleep 4
# One piece from the tray to the middle of the board (a drop that does not fit changes nothing).
xdotool mousemove --window "$window" "${TRAY_MIDDLE[@]}" mousedown 1 sleep 0.3 \
  mousemove --window "$window" 270 600 sleep 0.2 mousemove --window "$window" "${BOARD_MIDDLE[@]}" sleep 0.3 mouseup 1
# The clock's two minutes, then the game-over screen: its watch button is pressed until it answers.
sleep 118
for _ in $(seq 60); do
  press "${WATCH[@]}"
  wait_for_log 'playback: opened' 30 && break
done
wait_for_log 'playback: opened' 10 || { fail "the game-over screen's watch button opened no replay"; cat "$work/game.log"; exit 1; }
echo "ok: the watch button opens the game just played"
length=$(last_number 'playback: opened')
sleep 3

# Pause: the game stays where it was until play resumes.
press "${PAUSE[@]}"
wait_for_log 'playback: paused at tick' 50 || fail "the pause button did not pause"
held=$(last_number 'playback: paused at tick')
sleep 2
press "${PAUSE[@]}"
wait_for_log 'playback: playing at tick' 50 || fail "the play button did not resume"
resumed=$(last_number 'playback: playing at tick')
[ "$held" = "$resumed" ] && echo "ok: paused at tick $held, still there when resumed" ||
  fail "the game moved while paused: $held -> $resumed"

# Speed: 1x -> 2x -> 4x -> 1x.
for speed in 2 4 1; do
  press "${SPEED[@]}"
  wait_for_log "playback: speed ${speed}x" 50 && echo "ok: speed ${speed}x" || fail "the speed button did not go to ${speed}x"
done

# The track: dragged from near its start to 73 % along, the game jumps there.
xdotool mousemove --window "$window" "${TRACK_FROM[@]}" mousedown 1 sleep 0.3 \
  mousemove --window "$window" 250 922 sleep 0.2 mousemove --window "$window" "${TRACK_TO[@]}" sleep 0.3 mouseup 1
wait_for_log 'playback: jumped to tick' 600 || fail "dragging the track did not jump"
target=$(last_number 'playback: jump to tick')
landed=$(last_number 'playback: jumped to tick')
expected=$((length * (TRACK_TO[0] - TRACK_LEFT) / (TRACK_RIGHT - TRACK_LEFT)))
[ "$(count 'playback: jump to tick')" = 1 ] || fail "one drag asked for $(count 'playback: jump to tick') jumps"
[ "$landed" = "$target" ] || fail "the jump to $target landed on $landed"
diff=$((landed - expected))
[ "${diff#-}" -le $((length / 50 + 1)) ] && echo "ok: the drag jumped to tick $landed of $length" ||
  fail "the drag to 73 % jumped to $landed of $length (expected about $expected)"

# Save: the replay is kept in the data folder's replays/ and the log says where.
press "${SAVE[@]}"
wait_for_log 'replay saved to' 50 || fail "the save button saved nothing"
saved=$(grep -o 'replay saved to .*' "$work/game.log" | tail -1 | sed 's/replay saved to //')
case "$saved" in
  "$work/data/replays/"*.mwr) [ -s "$saved" ] && echo "ok: saved to $saved" || fail "$saved is missing or empty" ;;
  *) fail "the replay was saved outside the data folder's replays/: $saved" ;;
esac

# Close: back to the menu.
press "${CLOSE[@]}"
wait_for_log 'playback: closed' 50 && echo "ok: closed" || fail "the close button did not end the playback"

[ "$failures" -eq 0 ] || { echo "--- game log"; cat "$work/game.log"; }
exit "$failures"
