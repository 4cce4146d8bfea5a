#!/usr/bin/env bash
# Whole-process measurement of the desktop game on a virtual display, once per renderer
# setting (accelerated, software, auto): the renderer chosen and why, time to the first
# presented frame, CPU while the board sits idle, CPU while a piece is dragged around the
# board, and peak memory.
#   bash bench/measure_window.sh [build dir] [seconds per phase] [game options...]
# MEASURE_RENDERERS="auto" limits the settings measured; MEASURE_DISPLAY=:N picks the
# virtual display (default: a random free-looking one).
# Goals with auto on a machine without a GPU: peak RSS under 40 MiB, first frame under
# 200 ms, CPU while dragging under 6 % of one core.
set -euo pipefail
build=${1:-build-rel}
phase=${2:-10}
shift 2 || true
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "needs $tool (apt-get install -y xvfb xdotool)"; exit 1; }
done
[ -x "$build/mirrowen" ] || { echo "no $build/mirrowen: build it first"; exit 1; }
work=$(mktemp -d)
display=${MEASURE_DISPLAY:-:$((90 + RANDOM % 100))}
Xvfb "$display" -screen 0 720x1280x24 >/dev/null 2>&1 &
xpid=$!
# Waits for the server to be gone: a measurement started right after on the same display
# would otherwise find the old server still there, lose it, and miss its window.
trap 'kill $xpid 2>/dev/null && wait $xpid 2>/dev/null; rm -rf "$work"' EXIT
sleep 1
kill -0 "$xpid" 2>/dev/null || { echo "Xvfb did not start on $display (display in use?)"; exit 1; }
export DISPLAY=$display SDL_AUDIODRIVER=dummy
hz=$(getconf CLK_TCK)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
percent() { awk -v a="$1" -v b="$2" -v hz="$hz" -v s="$3" 'BEGIN { printf "%.1f", 100 * (b - a) / hz / s }'; }

# Holds the middle tray piece and carries it in circles over the board at about 60 moves
# a second, then brings it back to the tray before letting go, so no drop happens.
drag_for() {
  local win=$1 seconds=$2 w h
  eval "$(xdotool getwindowgeometry --shell "$win")"
  w=$WIDTH h=$HEIGHT
  local tx=$((w / 2)) ty=$((h * 81 / 100))
  xdotool mousemove --window "$win" "$tx" "$ty" mousedown 1
  local end=$((SECONDS + seconds)) k=0
  while [ "$SECONDS" -lt "$end" ]; do
    read -r x y < <(awk -v k="$k" -v w="$w" -v h="$h" \
      'BEGIN { a = k / 40.0; printf "%d %d\n", w / 2 + w * 0.3 * cos(a), h * 0.45 + w * 0.3 * sin(a) }')
    xdotool mousemove --window "$win" "$x" "$y"
    sleep 0.016
    k=$((k + 1))
  done
  xdotool mousemove --window "$win" "$tx" "$ty" mouseup 1
}

measure() {
  local mode=$1 log="$work/log-$1.txt" timing="$work/time-$1.txt"
  /usr/bin/time -v -o "$timing" "$build/mirrowen" --renderer "$mode" --type 10 --seed 3 \
    --data-dir "$work/data-$mode" --cache-dir "$work/cache" "$@" >"$log" 2>&1 &
  local tpid=$! gpid="" win=""
  for _ in $(seq 150); do
    gpid=$(pgrep -P "$tpid" | head -n 1 || true)
    [ -n "$gpid" ] && win=$(xdotool search --pid "$gpid" --name Mirrowen 2>/dev/null | head -n 1 || true)
    [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || { echo "$mode: no window"; cat "$log"; kill "$tpid" 2>/dev/null; return 1; }
  # Let the board build, the pieces slide in and the opening animations settle.
  sleep 6
  local i0 i1 d0 d1
  i0=$(cpu_ticks "$gpid")
  sleep "$phase"
  i1=$(cpu_ticks "$gpid")
  d0=$(cpu_ticks "$gpid")
  drag_for "$win" "$phase"
  d1=$(cpu_ticks "$gpid")
  kill -TERM "$gpid"
  wait "$tpid" || true
  local rss first chosen
  rss=$(awk '/Maximum resident set size/ { printf "%.1f", $NF / 1024 }' "$timing")
  first=$(sed -n 's/.*first frame presented \([0-9]*\) ms.*/\1/p' "$log")
  chosen=$(sed -n 's/.*renderer: //p' "$log" | tail -n 1)
  printf "%-12s first frame %5s ms | idle %5s %% | dragging %5s %% | peak RSS %6s MiB | %s\n" \
    "$mode" "${first:-?}" "$(percent "$i0" "$i1" "$phase")" "$(percent "$d0" "$d1" "$phase")" "$rss" "$chosen"
}

echo "CPU in % of one core over $phase s per phase"
for mode in ${MEASURE_RENDERERS:-accelerated software auto}; do
  measure "$mode" "$@"
done
