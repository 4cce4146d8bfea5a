#!/usr/bin/env bash
# The leaderboard's DAILY tab in a real X window (its own Xvfb, no window manager), against a
# real leaderboard server whose replay checker is the server tests' stand-in, both clocks pinned
# to a Wednesday noon UTC. Today's board holds three verified games, the player's among them,
# and a score sent without a replay; yesterday's holds twelve. Opened from the menu and the tab
# pressed with xdotool, the list shows a green mark after every row it shows but one: the
# caption of yesterday's top ten, right after today's three rows. Before the tab is pressed the
# game's own board (nothing on it) shows no mark.
# Usage: daily_board_window_test.sh MIRROWEN MIRROWEN_LEADERBOARD CHECKER [WxH [SCREENSHOT]]
set -uo pipefail
game=$1
server=$2
checker=$3
size=${4:-540x960}
shot_file=${5:-}
work=$(mktemp -d)
source "$(dirname "$0")/desktop_session.sh"
need_tools Xvfb xdotool xdpyinfo curl import convert python3
trap 'stop_server; cleanup_session' EXIT
start_xvfb

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# 2027-01-06 12:00 UTC, a Wednesday (the 10 x 10 board); yesterday was a Tuesday (9).
now=1799236800
today=2027-01-06
yesterday=2027-01-05
printf '2027-01-06T12:00:00Z' >"$work/clock"
start_leaderboard --clock-file "$work/clock" --verifier "$checker" --verify-address-space-mb 0
canvas_geometry
# The DAILY tab: the fourth of the panel's tabs (LeaderBoardObjects.cpp: TAB_SPACING, TAB_Y).
DAILY_TAB="603 915"
ROW_PITCH=92
MARK_LEFT=$(at 625 0 | cut -d' ' -f1)
MARK_RIGHT=$(at 665 0 | cut -d' ' -f1)

me=0da11e00-0000-4000-8000-000000000001
query() { echo "ime=$1&name_game=Daily&mode_game=Normal&score=$2&player_name=$3&avt=0&take=10&page=0&type=0&around=4"; }
hand_in() {  # IME SCORE NAME DATE TYPE SEED
  local status
  status=$(curl -s -o /dev/null -w '%{http_code}' -X POST --data-binary "daily $5 $1 $2 $4 $6" \
    "${url}send_replay?$(query "$1" "$2" "$3")")
  [ "$status" = 200 ] || fail "the hand-in of $3 ($4) was answered $status"
}
# The days' seeds, computed here as shared/daily/DailySeed.h computes them (the server holds the
# checker's seed against its own).
seeds=$(python3 -c '
M=(1<<64)-1
def mix(z):
    z=((z^(z>>30))*0xBF58476D1CE4E5B9)&M
    z=((z^(z>>27))*0x94D049BB133111EB)&M
    return z^(z>>31)
import sys
for d in map(int, sys.argv[1:]): print("%016x" % mix(d ^ 0x4D574441494C5931))' 20824 20823)
s_today=$(echo "$seeds" | sed -n 1p)
s_yesterday=$(echo "$seeds" | sed -n 2p)
hand_in ada 900 Ada "$today" 10 "$s_today"
hand_in "$me" 500 Me "$today" 10 "$s_today"
hand_in bo 700 Bo "$today" 10 "$s_today"
for k in $(seq 0 11); do hand_in "y$k" $((100 + k)) "Y$k" "$yesterday" 9 "$s_yesterday"; done
curl -s -o /dev/null "${url}send_score?$(query mallory 99999 Mallory)"
rows=$(curl -s "${url}get_send_score_three_tab?$(query viewer 0 V)" | grep -o '"verified":true' | wc -l)
[ "$rows" -eq 13 ] || fail "the server has $rows verified rows on the daily tabs, not 3 + 10"

data=$work/data
mkdir -p "$data"
echo "$me" >"$data/device-id"
printf '%s' "BlockTarnelblock_tarnel_help : 4 : System.Int32" >"$data/PlayerPrefs.txt"
start "$data" --size "$size" --set daily_now=$now --set ads_enabled=false --set "leaderboard_url=$url" || exit 1
# The reads so far were this script's: the game's first one opens the screen.
three_tabs() { grep -c 'GET /get_send_score_three_tab' "$work/server.log"; }
asked=$(three_tabs)
opened=
for _ in $(seq 60); do
  click 120 82 0.1
  for _ in $(seq 10); do
    [ "$(three_tabs)" -gt "$asked" ] && { opened=1; break; }
    sleep 0.1
  done
  [ -n "$opened" ] && break
done
[ -n "$opened" ] || { fail "the podium never opened the leaderboard"; exit 1; }
sleep 2

# The mark's green in the marks' column: centres of the marks, top to bottom.
marks() {
  import -window "$window" "$work/$1.png"
  convert "$work/$1.png" -depth 8 rgb:"$work/$1.rgb"
  python3 - "$work/$1.rgb" "$W" "$H" "$scale" "$ROW_PITCH" "$MARK_LEFT" "$MARK_RIGHT" <<'PY'
import sys
data, W, H, scale, pitch = open(sys.argv[1], "rb").read(), int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5])
left, right = int(sys.argv[6]), int(sys.argv[7])
green = (96, 220, 120)
marks = []
for y in range(H):
    line = data[3 * W * y: 3 * W * (y + 1)]
    hits = [x for x in range(left, right + 1) if all(abs(line[3 * x + i] - green[i]) <= 8 for i in range(3))]
    if len(hits) < 2:
        continue
    if marks and y - marks[-1][1] <= pitch * scale / 4:
        marks[-1][1] = y
    else:
        marks.append([y, y])
print(" ".join("%.1f" % ((a + b) / 2) for a, b in marks))
PY
}
before=$(marks before)
[ -z "$before" ] || fail "the game's own board, empty, shows marks at $before"

asked=$(three_tabs)
click $DAILY_TAB 0.2
for _ in $(seq 100); do
  [ "$(three_tabs)" -gt "$asked" ] && break
  sleep 0.1
done
sleep 2
after=$(marks after)
[ -n "$shot_file" ] && cp "$work/after.png" "$shot_file"
python3 - "$scale" "$ROW_PITCH" $after <<'PY' || fail "the DAILY tab's marks are at $after"
import sys
scale, pitch = float(sys.argv[1]), float(sys.argv[2])
ys = [float(v) for v in sys.argv[3:]]
steps = [round((b - a) / (pitch * scale), 2) for a, b in zip(ys, ys[1:])]
print("marks at", ys, "steps in rows", steps)
# Today's three rows, the caption (no mark), then yesterday's rows as far as the list shows.
ok = len(ys) >= 5 and all(abs(s - 1) <= 0.05 for s in steps[:2]) and abs(steps[2] - 2) <= 0.05 \
    and all(abs(s - 1) <= 0.05 for s in steps[3:])
sys.exit(0 if ok else 1)
PY
kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
[ "$failures" -eq 0 ] && echo "ok: the DAILY tab ($size)"
exit $((failures > 0))
