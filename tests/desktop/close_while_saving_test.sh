#!/usr/bin/env bash
# A close request takes the window off the screen at once, even when the saves that follow
# (the game, the window's placement) wait on a slow disk: a preloaded fsync that takes seconds
# stands for one. The game still ends by itself, with everything written.
# Usage: close_while_saving_test.sh MIRROWEN WINDOW_REQUEST SLOW_FSYNC_LIBRARY
set -uo pipefail
game=$1
window_request=$2
slow_fsync=$3
work=$(mktemp -d)
source "$(dirname "$0")/desktop_session.sh"
need_tools Xvfb xdotool xdpyinfo
trap cleanup_session EXIT
start_xvfb
fail() { echo "FAIL: $*"; cat "$work/game.log"; exit 1; }

# The preload comes after a sanitizer's runtime; that is fine for a library that only sleeps.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}:verify_asan_link_order=0"
export LD_PRELOAD=$slow_fsync SLOW_FSYNC_ARM=$work/arm SLOW_FSYNC_SECONDS=5 SLOW_FSYNC_LOG=$work/fsyncs

xdotool mousemove 0 0
start "$work/data" --type 10 || exit 1
sleep 2
touch "$work/arm"
"$window_request" close "$window" || fail "the close request could not be sent"
gone=
for _ in $(seq 600); do
  if ! xdotool search --onlyvisible --name '^Mirrowen$' >/dev/null 2>&1; then gone=yes; break; fi
  sleep 0.1
done
[ -n "$gone" ] || fail "the window stayed on the screen"
synced=0
[ -f "$work/fsyncs" ] && synced=$(wc -l <"$work/fsyncs")
[ "$synced" -eq 0 ] || fail "the window went only after $synced slow disk sync(s): the close waited for the saves"
echo "ok: the window went before any save reached the disk"
wait_for_end 900 || fail "the game did not end after its window went"
[ "$code" -eq 0 ] || fail "exit code $code"
grep -q '"window"' "$work/data/engine-prefs.json" || fail "the window's placement was not written"
[ "$(wc -l <"$work/fsyncs")" -gt 0 ] || fail "no save went to the disk after the close"
echo "all close-while-saving checks passed"
