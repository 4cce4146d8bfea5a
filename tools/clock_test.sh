#!/usr/bin/env bash
# Runs the tests that read the wall clock again with the clock of our processes shifted about
# five years ahead and a year back (libfaketime preloaded; redis-server keeps the real time),
# and once under a time zone fourteen hours from UTC. Each shift is first checked inside a
# program built like the tests, so that a shift that did not take cannot pass unseen.
#   bash tools/clock_test.sh [BUILD_DIR]     (default build-asan, built by tools/test.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-asan}
faketime_lib=$(dpkg -L libfaketime 2>/dev/null | grep '/libfaketimeMT\.so\.1$' | head -1)
[ -n "$faketime_lib" ] || { echo "libfaketime is not installed (tools/deps.sh installs faketime)"; exit 1; }
probe="$build/tests/process/clock_probe"
jobs=$(nproc)

# The game's tests that read the wall clock or stamp files: the picture names of a share (local
# date and time), the leaderboard client against the real server (its day and week), the
# store's file dates, the timed board's clock (frame time, never wall time), and the timed
# board in a real window across a save.
game_tests='^(ShareTest|SharePictureNameTest|LeaderBoardScreenTest|DataServerTest|DataServerUrl|PlayerPrefsTest|Clock|AddTime|Items/ClockSound)\.|^DesktopLostDisplayTest$'

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# ASan wants its runtime first among the libraries; libfaketime before it is harmless here.
export ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0 UBSAN_OPTIONS=print_stacktrace=1

# Runs the tests with the environment given ("NAME=VALUE"...), after checking with the probe
# that a program started so sees the UTC date DAYS days from today and the zone offset OFFSET,
# with its steady clock left alone.
shifted_run() {
  local what=$1 days=$2 offset=$3
  shift 3
  local seen day_before day_after up_before up_after monotonic
  day_before=$(date -u -d "$days days" +%F)
  up_before=$(cut -d. -f1 /proc/uptime)
  seen=$(env "$@" "$probe")
  up_after=$(cut -d. -f1 /proc/uptime)
  day_after=$(date -u -d "$days days" +%F)
  echo "$what: the probe sees $seen"
  [[ $seen == "utc=$day_before offset=$offset "* || $seen == "utc=$day_after offset=$offset "* ]] ||
    { echo "FAIL: $what: expected utc=$day_after offset=$offset"; return 1; }
  monotonic=${seen##*monotonic=}
  ((monotonic >= up_before - 1 && monotonic <= up_after + 1)) ||
    { echo "FAIL: $what: the steady clock moved too ($monotonic s, uptime $up_after s)"; return 1; }
  env "$@" ctest --test-dir "$build" --output-on-failure -j"$jobs" -L server
  env "$@" ctest --test-dir "$build" --output-on-failure -j"$jobs" -R "$game_tests"
}

# The offsets are in days: five years ahead (a leap day between), a year back. Monotonic time
# stays real (timeouts, frame times); file dates are the kernel's, so a date a test sets on a
# file reads back as set; ctest itself keeps the real time for its timeouts.
faked=(LD_PRELOAD="$faketime_lib" FAKETIME_DONT_FAKE_MONOTONIC=1 NO_FAKE_STAT=1 FAKETIME_SKIP_CMDS=ctest)
shifted_run "five years ahead" +1826 +0000 "${faked[@]}" FAKETIME=+1826d
shifted_run "a year back" -365 +0000 "${faked[@]}" FAKETIME=-365d
shifted_run "UTC+14" 0 +1400 TZ=Pacific/Kiritimati
