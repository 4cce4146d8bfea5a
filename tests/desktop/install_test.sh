#!/usr/bin/env bash
# Installs the game into a scratch DESTDIR as a package would, checks the desktop files and
# the manual page, runs the installed game headless from an unrelated folder (it must find its
# own assets), and builds the .deb with CPack, whose dependencies must have been computed and
# in which lintian must find no error.
# Usage: install_test.sh BUILD_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}

root="$work/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
  { fail "cmake --install failed"; cat "$work/install.log"; exit 1; }
id=org.mirrowen.Mirrowen
man="$root/usr/share/man/man6/mirrowen.6.gz"
for f in usr/games/mirrowen usr/share/mirrowen/settings.json usr/share/mirrowen/mirrowen.svg \
  usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/$id.svg usr/share/icons/hicolor/48x48/apps/$id.png \
  usr/share/icons/hicolor/256x256/apps/$id.png usr/share/man/man6/mirrowen.6.gz \
  usr/share/doc/mirrowen/copyright usr/share/doc/mirrowen/changelog.gz; do
  [ -s "$root/$f" ] || fail "$f was not installed"
done
file_size=$(head -c 24 "$root/usr/share/icons/hicolor/48x48/apps/$id.png" | od -An -tu1 -j16 -N8 | tr -s ' ')
[ "$file_size" = " 0 0 0 48 0 0 0 48" ] || fail "the 48x48 icon is not 48 x 48 ($file_size)"

desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >"$work/as.log" 2>&1 ||
  { fail "appstreamcli validate"; cat "$work/as.log"; }
grep -q '^Exec=mirrowen$' "$root/usr/share/applications/$id.desktop" || fail "the menu entry does not run mirrowen"
gzip -dc "$man" | grep -q 'fullscreen' || fail "the manual page lacks the --help options"
gzip -dc "$root/usr/share/doc/mirrowen/changelog.gz" | head -1 | grep -q '^mirrowen (' ||
  fail "the changelog does not begin with the package's entry"
# The tools below are not what is tested: they run on the real clock even when the test does not.
real_clock=(env -u LD_PRELOAD -u FAKETIME)
"${real_clock[@]}" man -l "$man" >/dev/null 2>"$work/man.log" || true
[ -s "$work/man.log" ] && { fail "man reports problems in the page"; cat "$work/man.log"; }

# From another folder, with nothing of the source tree on the way: the installed assets.
mkdir -p "$work/elsewhere"
(cd "$work/elsewhere" && "$root/usr/games/mirrowen" --headless --type 10 --seed 5 --seconds 4 \
  --data-dir "$work/data" --cache-dir "$work/cache" --dump state.json) >"$work/run.log" 2>&1 ||
  { fail "the installed game did not run"; cat "$work/run.log"; }
grep -q "assets: $root/usr/share/mirrowen" "$work/run.log" || fail "the installed game did not use its own assets: $(grep assets: "$work/run.log")"
grep -q '"scene": "GamePlay"' "$work/elsewhere/state.json" 2>/dev/null || fail "the installed game wrote no board state"
if grep -qi 'cannot\|missing\|not found' "$work/run.log"; then fail "the installed game missed files:"; grep -i 'cannot\|missing\|not found' "$work/run.log"; fi

# The package: built by CPack, its dependencies computed from the binary.
(cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/pkg") >"$work/cpack.log" 2>&1 ||
  { fail "cpack failed"; cat "$work/cpack.log"; }
deb=$(ls "$work"/pkg/*.deb 2>/dev/null | head -1)
if [ -n "$deb" ]; then
  depends=$(dpkg-deb --field "$deb" Depends)
  for lib in libsdl2-2.0 libsdl2-image libsdl2-mixer libsdl2-ttf fonts-dejavu-core libcurl4; do
    echo "$depends" | grep -q "$lib" || fail "the package does not depend on $lib: $depends"
  done
  dpkg-deb --contents "$deb" >"$work/contents.txt"
  grep -q './usr/games/mirrowen$' "$work/contents.txt" || fail "the package lacks usr/games/mirrowen"
  grep -q "./usr/share/applications/$id.desktop" "$work/contents.txt" || fail "the package lacks the menu entry"
  # Debian's own checks of the package: errors fail, the rest is shown.
  if command -v lintian >/dev/null; then
    "${real_clock[@]}" lintian "$deb" >"$work/lintian.log" 2>&1
    grep -q '^E:' "$work/lintian.log" && fail "lintian finds errors"
    cat "$work/lintian.log"
  else
    fail "lintian is not installed (tools/deps.sh installs it)"
  fi
else
  fail "cpack wrote no .deb"
fi

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "install checks passed"
