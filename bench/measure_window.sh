#!/usr/bin/env bash
# Whole-process measurement of the desktop game on a virtual display: time to the first
# presented frame, CPU use while the board sits idle, and peak memory.
#   bash bench/measure_window.sh [build dir] [idle seconds] [game options...]
# Without a GPU the window draws through Mesa's software OpenGL; SDL_RENDER_DRIVER=software
# in the environment measures the engine's software renderer instead.
set -euo pipefail
build=${1:-build-rel}
idle=${2:-20}
shift 2 || true
command -v Xvfb >/dev/null || { echo "needs Xvfb (apt-get install -y xvfb)"; exit 1; }
work=$(mktemp -d)
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 720x1280x24 >/dev/null 2>&1 &
xpid=$!
trap 'kill $xpid 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 1
DISPLAY=$display SDL_AUDIODRIVER=dummy /usr/bin/time -v -o "$work/time.txt" \
  "$build/mirrowen" --data-dir "$work/data" --cache-dir "$work/cache" "$@" >"$work/log.txt" 2>&1 &
tpid=$!
sleep 1
gpid=$(pgrep -P "$tpid" | head -n 1)
ticks() { awk '{print $14 + $15}' "/proc/$gpid/stat"; }
# Let the board build, the pieces slide in and the opening animations settle.
sleep 6
t0=$(ticks)
sleep "$idle"
t1=$(ticks)
hz=$(getconf CLK_TCK)
kill -TERM "$gpid"
wait "$tpid" || true
grep -hE "renderer: |first frame presented|drew [0-9]+ of" "$work/log.txt" || echo "no host lines in the log"
awk -v a="$t0" -v b="$t1" -v hz="$hz" -v s="$idle" \
  'BEGIN { printf "CPU while idle: %.1f %% of one core over %d s\n", 100 * (b - a) / hz / s, s }'
grep -E "Maximum resident set size" "$work/time.txt"
