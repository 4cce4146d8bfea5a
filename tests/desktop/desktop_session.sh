# Shared by the window tests (sourced): an Xvfb of the test's own, and the game started in it.
# The caller sets `game` (the executable) and `work` (a scratch folder) and defines fail().

unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
xvfb_pid=
game_pid=

need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (tools/deps.sh installs it)"; exit 1; }
  done
}

# True when display $1's lock names our server, $2.
owns_display() { [ "$({ tr -d ' ' <"/tmp/.X$1-lock"; } 2>/dev/null)" = "$2" ]; }

# Starts an Xvfb on a display number nobody uses and points DISPLAY at it. Two tests starting
# at once may pick the same number: only the server whose lock it is answers for us, the other
# test takes the next number. The server's bitmap fonts are its built-in ones unless $1 names
# a font path: what the machine happens to have installed changes nothing.
start_xvfb() {
  local n font_path=${1:-built-ins}
  for n in $(seq 100 199); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1600x1200x24 -nolisten tcp -fp "$font_path" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    for _ in $(seq 100); do
      kill -0 "$xvfb_pid" 2>/dev/null || break
      owns_display "$n" "$xvfb_pid" && xdpyinfo >/dev/null 2>&1 && return 0
      sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  done
  xvfb_pid=
  echo "FAIL: Xvfb did not start"
  cat "$work/xvfb.log"
  exit 1
}

# Also clears what a killed server leaves behind (its lock and socket), if they are its own.
stop_xvfb() {
  [ -n "$xvfb_pid" ] || return 0
  local n=${DISPLAY#:}
  kill "$xvfb_pid" 2>/dev/null
  { wait "$xvfb_pid"; } 2>/dev/null
  owns_display "$n" "$xvfb_pid" && rm -f "/tmp/.X$n-lock" "/tmp/.X11-unix/X$n"
  xvfb_pid=
}

# Starts the game with the data folder $1 and the arguments after it; sets game_pid and window.
# A start that dies before showing its window (a busy machine's X server refusing a client)
# is tried once more, and reported with its exit code.
start() {
  start_once "$@" && return 0
  echo "retrying the start ($*)"
  start_once "$@" && return 0
  fail "no window appeared ($*): $start_error"
  cat "$work/game.log"
  return 1
}

start_once() {
  local data=$1
  shift
  "$game" --data-dir "$data" --cache-dir "$work/cache" "$@" >"$work/game.log" 2>&1 &
  game_pid=$!
  window=
  start_error="no window"
  # A loaded machine running a sanitizer build can take a while.
  for _ in $(seq 900); do
    grep -q 'first frame presented' "$work/game.log" && break
    if ! kill -0 "$game_pid" 2>/dev/null; then
      wait "$game_pid"
      start_error="the game ended at once with code $?"
      game_pid=
      return 1
    fi
    sleep 0.1
  done
  window=$(xdotool search --onlyvisible --name '^Mirrowen$' 2>/dev/null | head -1)
  if [ -z "$window" ]; then
    kill "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
    game_pid=
    return 1
  fi
}

# True once the game has ended within $1 tenths of a second; it is left running otherwise.
ended_within() {
  for _ in $(seq "$1"); do
    kill -0 "$game_pid" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}

# Waits up to $1 tenths of a second for the game to end by itself; sets `code` to its exit
# code. False (and the game killed) when it did not end.
wait_for_end() {
  for _ in $(seq "$1"); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$game_pid" 2>/dev/null; then
    kill "$game_pid"
    wait "$game_pid" 2>/dev/null
    game_pid=
    return 1
  fi
  wait "$game_pid"
  code=$?
  game_pid=
}

# Waits up to $2 tenths of a second for the game's log to hold a line matching $1.
wait_for_log() {
  for _ in $(seq "$2"); do
    grep -q -- "$1" "$work/game.log" && return 0
    sleep 0.1
  done
  return 1
}

cleanup_session() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  stop_xvfb
  rm -rf "$work"
}

# Pointer helpers for a window of size $size ("WxH"). The window's pixel for a point of the
# 720 x 1280 canvas (origin bottom-left): the canvas fits the window's height in a centred
# column, or its width when the window is narrower.
canvas_geometry() {
  W=${size%x*}
  H=${size#*x}
  scale=$(awk -v W="$W" -v H="$H" 'BEGIN { s = (W / 720 < H / 1280) ? W / 720 : H / 1280; print s }')
}
at() {
  awk -v x="$1" -v y="$2" -v W="$W" -v H="$H" -v s="$scale" 'BEGIN {
    printf "%d %d", (W - 720 * s) / 2 + x * s, H - (H - 1280 * s) / 2 - y * s }'
}
# Clicks the canvas point ($1, $2), then waits $3 seconds (0.4 unless given).
click() {
  # shellcheck disable=SC2046
  xdotool mousemove --window "$window" $(at "$1" "$2") click 1
  sleep "${3:-0.4}"
}
# Saves the window as "$shots-$1.png" when the caller asked for screenshots.
shot() { [ -n "${shots:-}" ] && import -window "$window" "$shots-$1.png"; }

# A real leaderboard server on 127.0.0.1 with its SQLite file in $work; the arguments are
# added to its command line. Sets server_pid and url; stop_server ends it.
server_pid=
start_leaderboard() {
  "$server" --host 127.0.0.1 --port 0 --port-file "$work/port" --store sqlite --db "$work/lb.sqlite" \
    "$@" >"$work/server.log" 2>&1 &
  server_pid=$!
  for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
  [ -s "$work/port" ] || { echo "FAIL: the leaderboard server did not start"; cat "$work/server.log"; exit 1; }
  url="http://127.0.0.1:$(cat "$work/port")/"
}
stop_server() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null; }

# Presses the menu's podium until the leaderboard screen's first request reaches the server:
# the podium takes presses once the menu's entrance is over, which a busy machine draws out.
open_leaderboard() {
  local opened=
  for _ in $(seq 60); do
    click 120 82 0.1
    for _ in $(seq 10); do
      grep -q 'GET /get_send_score_three_tab' "$work/server.log" && { opened=1; break; }
      sleep 0.1
    done
    [ -n "$opened" ] && return 0
  done
  fail "the podium never opened the leaderboard"
  exit 1
}
