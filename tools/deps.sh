#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need; skips what is there.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  nlohmann-json3-dev libcurl4-openssl-dev nettle-dev jq
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core openssl libpixman-1-dev
  libcpp-httplib-dev libboost-dev libsqlite3-dev libhiredis-dev redis-server
  libwebp-dev
  emscripten node-acorn dpkg-dev chromium binaryen libharfbuzz-bin vorbis-tools nginx
  xvfb xdotool xclip x11-utils xfonts-base libx11-dev desktop-file-utils appstream openbox
  faketime tzdata systemd
  python3 curl lintian
  clang libclang-rt-14-dev
)
# npm for the web test's browser driver, unless a node installation brings its own.
command -v npm >/dev/null || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
