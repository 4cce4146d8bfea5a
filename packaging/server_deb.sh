#!/usr/bin/env bash
# Builds the leaderboard server's own Debian package from a build folder: the server's install
# component (program, manual page, systemd unit) with a control file whose dependencies
# dpkg-shlibdeps computes, the changelog and copyright Debian asks for, and the maintainer
# scripts that register the unit.
# Usage: server_deb.sh BUILD_DIR OUT_DIR   (writes OUT_DIR/mirrowen-leaderboard_VERSION_ARCH.deb)
set -euo pipefail
build=$(cd "$1" && pwd)
out=$(mkdir -p "$2" && cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
name=mirrowen-leaderboard
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
root="$stage/$name"

DESTDIR="$root" cmake --install "$build" --component server --prefix /usr >/dev/null
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$root/usr/bin/$name"
gzip -9n "$root/usr/share/man/man1/$name.1"
doc="$root/usr/share/doc/$name"
mkdir -p "$doc"
cat >"$doc/copyright" <<COPYRIGHT
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: mirrowen
Source: https://mirrowen.invalid/

Files: *
Copyright: 2026-2027 Mirrowen developers
License: proprietary
 All rights reserved by the Mirrowen developers.
COPYRIGHT
{
  echo "$name ($version) stable; urgency=medium"
  echo
  echo "  * Release $version of the leaderboard server."
  echo
  echo " -- Mirrowen developers <dev@mirrowen.invalid>  $(date -R -d @"${SOURCE_DATE_EPOCH:-0}")"
} | gzip -9n >"$doc/changelog.gz"

mkdir -p "$root/DEBIAN" "$stage/debian"
# dpkg-shlibdeps wants a debian/control beside the files it reads.
echo "Source: $name" >"$stage/debian/control"
depends=$(cd "$stage" && dpkg-shlibdeps -O "$root/usr/bin/$name" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
size=$(du -ks --exclude=DEBIAN "$root" | cut -f1)
cat >"$root/DEBIAN/control" <<CONTROL
Package: $name
Version: $version
Architecture: $arch
Maintainer: Mirrowen developers <dev@mirrowen.invalid>
Installed-Size: $size
Depends: $depends
Recommends: redis-server
Section: net
Priority: optional
Homepage: https://mirrowen.invalid/
Description: leaderboard server of the Mirrowen puzzle
 Serves the daily, weekly and all-time rankings of the Mirrowen game over
 HTTP, from one SQLite file or from a Redis store shared by many instances,
 with health and Prometheus metrics paths, online backups and a sandboxed
 systemd unit.
CONTROL
install -m 0755 "$here/server_deb_postinst" "$root/DEBIAN/postinst"
install -m 0755 "$here/server_deb_prerm" "$root/DEBIAN/prerm"
install -m 0755 "$here/server_deb_postrm" "$root/DEBIAN/postrm"
find "$root" -type d -exec chmod 0755 {} +
dpkg-deb --root-owner-group --build "$root" "$out/${name}_${version}_${arch}.deb" >/dev/null
echo "$out/${name}_${version}_${arch}.deb"
