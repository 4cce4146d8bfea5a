#!/usr/bin/env bash
# Without a display the game does not run unseen: SDL's invisible drivers (offscreen, dummy)
# are taken only when SDL_VIDEODRIVER asks for them; otherwise the game ends with code 1 and
# says how to play.
# Usage: no_display_test.sh MIRROWEN
set -uo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; cat "$work/game.log"; failures=$((failures + 1)); }

# Runs the game with no display variables and the driver $1 (empty: none asked for), in the
# background; sets pid.
launch() {
  local data=$work/data-${1:-none}
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ${1:+SDL_VIDEODRIVER=$1} SDL_AUDIODRIVER=dummy \
    "$game" --data-dir "$data" --cache-dir "$work/cache" --type 8 >"$work/game.log" 2>&1 &
  pid=$!
}

# Waits up to $1 tenths of a second for the game to end; sets code (-1: still running).
wait_end() {
  code=-1
  for _ in $(seq "$1"); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid"; code=$?; return 0; }
    sleep 0.1
  done
}

launch ""
wait_end 300
if [ "$code" -eq -1 ]; then
  kill "$pid"; wait "$pid" 2>/dev/null
  fail "with no display and no driver asked for, the game kept running"
elif [ "$code" -ne 1 ]; then
  fail "with no display the game ended with code $code, not 1"
else
  grep -q 'no display' "$work/game.log" || fail "the message does not say there is no display"
  grep -q 'desktop session' "$work/game.log" && grep -q -- '--headless' "$work/game.log" ||
    fail "the message does not say how to play"
  echo "ok: no display, no driver asked for: code 1 and a message"
fi

# Asked for, an invisible driver runs the game (scripts and tests rely on it) until told to end.
for driver in offscreen dummy; do
  launch "$driver"
  for _ in $(seq 900); do
    grep -q 'first frame presented' "$work/game.log" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if ! grep -q 'first frame presented' "$work/game.log"; then
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
    fail "SDL_VIDEODRIVER=$driver: the game did not run"
    continue
  fi
  kill -TERM "$pid"
  wait_end 300
  [ "$code" -eq 0 ] || fail "SDL_VIDEODRIVER=$driver: ended with code $code after a quit"
  [ "$code" -eq 0 ] && echo "ok: SDL_VIDEODRIVER=$driver runs the game"
  [ "$code" -eq -1 ] && { kill "$pid"; wait "$pid" 2>/dev/null; }
done

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "all no-display checks passed"
