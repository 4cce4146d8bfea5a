#!/usr/bin/env bash
# Installs the server's component into a scratch DESTDIR, checks its manual page, verifies its
# systemd unit with systemd-analyze and runs the installed program with the unit's own command
# line (only the port and the state directory moved into the scratch folder).
# Usage: server_install_test.sh BUILD_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}

root="$work/root"
DESTDIR="$root" cmake --install "$build" --component server --prefix /usr >"$work/install.log" 2>&1 ||
  { fail "cmake --install --component server failed"; cat "$work/install.log"; exit 1; }
unit="$root/usr/lib/systemd/system/mirrowen-leaderboard.service"
for f in usr/bin/mirrowen-leaderboard usr/share/man/man1/mirrowen-leaderboard.1 \
  usr/lib/systemd/system/mirrowen-leaderboard.service; do
  [ -s "$root/$f" ] || fail "$f was not installed"
done
[ -e "$root/usr/bin/mirrowen" ] && fail "the server's component installs the game too"
for option in --request-timeout --connections-per-address --rate-limit backup; do
  grep -q -- "${option//-/\\\\-}" "$root/usr/share/man/man1/mirrowen-leaderboard.1" ||
    fail "the manual page lacks $option"
done
# The tools below are not what is tested: they run on the real clock even when the test does not.
real_clock=(env -u LD_PRELOAD -u FAKETIME)
"${real_clock[@]}" man -l "$root/usr/share/man/man1/mirrowen-leaderboard.1" >/dev/null 2>"$work/man.log" || true
[ -s "$work/man.log" ] && { fail "man reports problems in the page"; cat "$work/man.log"; }

for setting in DynamicUser=yes StateDirectory=mirrowen-leaderboard NoNewPrivileges=yes ProtectSystem=strict \
  ProtectHome=yes PrivateTmp=yes; do
  grep -qx "$setting" "$unit" || fail "the unit lacks $setting"
done
# The unit names /usr/bin: a copy that names the scratch root's program is what systemd checks
# (its settings, its program, its manual page).
if command -v systemd-analyze >/dev/null; then
  sed "s|^ExecStart=/usr/bin/|ExecStart=$root/usr/bin/|" "$unit" >"$work/mirrowen-leaderboard.service"
  # It only warns of an unknown or bad setting: any word from it is a failure.
  MANPATH="$root/usr/share/man" "${real_clock[@]}" systemd-analyze verify "$work/mirrowen-leaderboard.service" >"$work/verify.log" 2>&1 ||
    fail "systemd-analyze verify"
  [ -s "$work/verify.log" ] && { fail "systemd-analyze verify warns"; cat "$work/verify.log"; }
else
  fail "systemd-analyze is not installed (tools/deps.sh installs systemd)"
fi

# The unit's command line, run from the installed program: a free port and a scratch state folder.
read -r -a command <<<"$(sed -n 's/^ExecStart=//p' "$unit")"
[ "${command[0]}" = /usr/bin/mirrowen-leaderboard ] || fail "the unit runs ${command[0]}"
command[0]="$root${command[0]}"
mkdir -p "$work/state"
args=()
for a in "${command[@]}"; do args+=("${a//\/var\/lib\/mirrowen-leaderboard/$work/state}"); done
"${args[@]}" --host 127.0.0.1 --port 0 --port-file "$work/port" >"$work/out" 2>"$work/err" &
server_pid=$!
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
if [ -s "$work/port" ]; then
  exec 3<>"/dev/tcp/127.0.0.1/$(cat "$work/port")"
  printf 'GET /health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n' >&3
  reply=$(timeout 5 cat <&3)
  exec 3<&-
  [[ $reply == "HTTP/1.1 200"* ]] || fail "the installed server's /health: ${reply%%$'\r'*}"
  [ -s "$work/state/leaderboard.sqlite" ] || fail "the store is not in the unit's state directory"
  kill -TERM "$server_pid"
  wait "$server_pid"
  status=$?
  server_pid=
  [ "$status" -eq 0 ] || fail "the server did not stop cleanly on SIGTERM (status $status)"
else
  fail "the installed server did not start: $(cat "$work/err")"
fi

# The server's own Debian package: what it holds, what it needs, and lintian's word where it is installed.
deb=$(bash "$(dirname "$0")/../../packaging/server_deb.sh" "$build" "$work/deb" 2>"$work/deb.log") ||
  { fail "server_deb.sh"; cat "$work/deb.log"; }
if [ -s "$deb" ]; then
  dpkg-deb -c "$deb" >"$work/contents"
  for f in usr/bin/mirrowen-leaderboard usr/lib/systemd/system/mirrowen-leaderboard.service \
    usr/share/man/man1/mirrowen-leaderboard.1.gz usr/share/doc/mirrowen-leaderboard/copyright; do
    grep -q " \./$f$" "$work/contents" || fail "the package lacks $f"
  done
  dpkg-deb -f "$deb" Depends | grep -q libsqlite3 || fail "the package's dependencies were not computed"
  dpkg-deb -x "$deb" "$work/unpacked"
  "${real_clock[@]}" "$work/unpacked/usr/bin/mirrowen-leaderboard" --help | grep -q -- --request-timeout ||
    fail "the packaged server does not run"
  if command -v lintian >/dev/null; then
    "${real_clock[@]}" lintian "$deb" >"$work/lintian.log" 2>&1
    grep -q '^E:' "$work/lintian.log" && { fail "lintian finds errors"; cat "$work/lintian.log"; }
  fi
fi

[ "$failures" -eq 0 ] && echo "server install test passed"
exit $((failures > 0))
