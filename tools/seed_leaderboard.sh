#!/usr/bin/env bash
# Seeds a leaderboard server started with --clock-file CLOCK with 40 players over three periods
# (two weeks ago, earlier this week, today), for screenshots and trying the screen by hand:
#     bash tools/seed_leaderboard.sh http://127.0.0.1:PORT/ CLOCK
set -euo pipefail
base="$1"; clock="$2"
names=(Aurora Basil Cleo Dario Elsa Finn Greta Hugo Iris Jonas Kira Leo Mira Nico Olga Pavel Quinn Rosa Sami Tilda Ugo Vera Wim Xena Yuri Zora Amos Bea Cyrus Dina Emil Faye Gus Hana Ivo Jade Karl Lina Milo Nora)
send() { # ime name score
    curl -fsS -o /dev/null -G "${base}send_score" --data-urlencode "ime=$1" --data-urlencode "name_game=Block_quorvat_jewelcu" \
        --data-urlencode "mode_game=Normal" --data-urlencode "score=$3" --data-urlencode "player_name=$2" \
        --data-urlencode "avt=0" --data-urlencode "take=10" --data-urlencode "page=0" --data-urlencode "type=0" --data-urlencode "around=4"
}
date -u -d "14 days ago" +%Y-%m-%dT%H:%M:%SZ > "$clock"   # all time only
for i in $(seq 0 9); do send "old-$i" "${names[$((i + 26))]} the Elder" $((9000 - i * 310)); done
date -u -d "$(( $(date -u +%u) - 1 )) days ago" +%Y-%m-%dT00:00:01Z > "$clock"   # this week, from its Monday
for i in $(seq 0 7); do send "week-$i" "${names[$((i + 18))]}" $((6200 - i * 170)); done
date -u +%Y-%m-%dT%H:%M:%SZ > "$clock"  # today
for i in $(seq 0 21); do send "day-$i" "${names[$i]}" $((4800 - i * 173)); done
