#!/usr/bin/env bash
# The leaderboard's verified marks in a real X window (its own Xvfb, no window manager), against
# a real leaderboard server whose replay checker is the server tests' stand-in: five players,
# the second and the fourth with a replay the server played again. Opened from the menu with
# xdotool, the screen shows the green mark after those two scores and after no other: two
# marks, two rows apart, right of the scores.
# Usage: verified_mark_test.sh MIRROWEN WINDOW_REQUEST MIRROWEN_LEADERBOARD CHECKER [WxH [SCREENSHOT]]
set -uo pipefail
game=$1
window_request=$2
server=$3
checker=$4
size=${5:-540x960}
shot_file=${6:-}
work=$(mktemp -d)
source "$(dirname "$0")/desktop_session.sh"
need_tools Xvfb xdotool xdpyinfo curl import python3
trap 'stop_server; cleanup_session' EXIT
start_xvfb

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

start_leaderboard --verifier "$checker" --verify-address-space-mb 0

canvas_geometry
# Row pitch of the list and the marks' column, in canvas units (LeaderBoardObjects.cpp:
# ROW_HEIGHT + ROW_GAP; the list's middle plus VERIFIED_X, give or take half the mark).
ROW_PITCH=92
MARK_LEFT=$(at 625 0 | cut -d' ' -f1)
MARK_RIGHT=$(at 665 0 | cut -d' ' -f1)

query() { echo "ime=$1&name_game=Block_quorvat_jewelcu&mode_game=Normal&score=$2&player_name=$3&avt=0&take=10&page=0&type=0&around=4"; }
curl -s -o /dev/null "${url}send_score?$(query p1 900 Ada)"
curl -s -o /dev/null -X POST --data-binary "play 10 p2 800" "${url}send_replay?$(query p2 800 Bo)"
curl -s -o /dev/null "${url}send_score?$(query p3 700 Cy)"
curl -s -o /dev/null -X POST --data-binary "play 10 p4 600" "${url}send_replay?$(query p4 600 Di)"
curl -s -o /dev/null "${url}send_score?$(query p5 500 Ed)"
marked=$(curl -s "${url}get_more_rank?$(query viewer 0 V)" | grep -o '"verified":true' | wc -l)
[ "$marked" -eq 2 ] || fail "the server marks $marked rows, not 2"

mkdir -p "$work/d1"
start "$work/d1" --size "$size" --set "leaderboard_url=$url" || exit 1
open_leaderboard
sleep 2
import -window "$window" "$work/shot.png"
[ -n "$shot_file" ] && cp "$work/shot.png" "$shot_file"

# The mark's green in the marks' column: lines of such pixels, grouped where they touch.
convert "$work/shot.png" -depth 8 rgb:"$work/shot.rgb"
python3 - "$work/shot.rgb" "$W" "$H" "$scale" "$ROW_PITCH" "$MARK_LEFT" "$MARK_RIGHT" <<'PY' || fail "the marks are not where the verified rows are"
import sys
data, W, H, scale, pitch = open(sys.argv[1], "rb").read(), int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5])
left, right = int(sys.argv[6]), int(sys.argv[7])
green = (96, 220, 120)
rows, xs = [], []
for y in range(H):
    line = data[3 * W * y: 3 * W * (y + 1)]
    hits = [x for x in range(left, right + 1) if all(abs(line[3 * x + i] - green[i]) <= 8 for i in range(3))]
    if len(hits) >= 2:
        rows.append(y)
        xs += hits
marks = []
for y in rows:
    # A mark's strokes are one group: groups closer than a quarter of a row are one mark.
    if marks and y - marks[-1][1] <= pitch * scale / 4:
        marks[-1][1] = y
    else:
        marks.append([y, y])
centres = [(a + b) / 2 for a, b in marks]
print("marks at", centres, "in x", left, "to", right)
ok = len(centres) == 2 and abs((centres[1] - centres[0]) - 2 * pitch * scale) <= 3
sys.exit(0 if ok else 1)
PY
kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
"$window_request" close "$window" || fail "the close request could not be sent"
wait_for_end 600 || fail "the game did not end"
[ "$failures" -eq 0 ] && echo "ok: verified marks ($size)"
exit $((failures > 0))
