#!/usr/bin/env bash
# The daily challenge in a real X window (its own Xvfb, no window manager), pressed with xdotool
# as a player does, on a clock pinned to a Wednesday noon UTC: the menu shows the Daily tile with
# the day and the streak; the tile opens that day's board (the 10 x 10 one on a Wednesday) and
# the game keeps that day as the one opened; the calendar button shows the month with the days
# played and the streak.
# Usage: daily_window_test.sh MIRROWEN [WxH [SCREENSHOT_PREFIX]]
set -uo pipefail
game=$1
size=${2:-540x960}
shots=${3:-}
work=$(mktemp -d)
source "$(dirname "$0")/desktop_session.sh"
need_tools Xvfb xdotool xdpyinfo
trap 'cleanup_session' EXIT
start_xvfb

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

canvas_geometry

# 2027-01-06 12:00 UTC. The player is past the tutorial and played the five days before.
now=1799236800
data=$work/data
mkdir -p "$data"
history="2027-01-01:1840:12;2027-01-02:960:31;2027-01-03:2210:4;2027-01-04:1530:9;2027-01-05:2675:2"
fresh_prefs() {
  printf '%s' "BlockTarnelblock_tarnel_help : 4 : System.Int32 ; DailyHistory : $history : System.String" \
    >"$data/PlayerPrefs.txt"
}
fresh_prefs
prefs() { cat "$data/PlayerPrefs.txt" 2>/dev/null; }
run=(--size "$size" --set daily_now=$now --set ads_enabled=false --set leaderboard_url=http://127.0.0.1:9/)

# The Daily tile on the mascot's right, the calendar's button on its left (canvas units).
tile_x=595
calendar_x=125
tile_y=860
start "$data" "${run[@]}" || exit 1
sleep 3
shot menu
click "$tile_x" "$tile_y" 5
prefs | grep -q 'DailyLastOpened : 2027-01-06 : System.String' ||
  fail "the Daily tile did not open 2027-01-06's challenge: $(prefs)"
sleep 3
shot game
kill "$game_pid" 2>/dev/null
wait "$game_pid" 2>/dev/null

fresh_prefs
start "$data" "${run[@]}" || exit 1
sleep 3
click "$calendar_x" "$tile_y" 1.5
shot calendar
# The calendar sits over the menu: the tile under it cannot be pressed.
click "$tile_x" "$tile_y" 3
prefs | grep -q DailyLastOpened && fail "the tile under the calendar opened a game: $(prefs)"
kill "$game_pid" 2>/dev/null
wait "$game_pid" 2>/dev/null

[ "$failures" -eq 0 ] && echo "daily window test: ok ($size)"
exit $((failures > 0))
