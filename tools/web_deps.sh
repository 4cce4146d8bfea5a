#!/usr/bin/env bash
# Builds the libraries the web build links (zlib, FreeType, nettle, SDL2, SDL2_image, SDL2_ttf,
# SDL2_mixer) for wasm from Debian's source packages, with Debian's emscripten.
# The result lives outside the clone so later runs and CI reuse it:
#   $MIRROWEN_WEB_DEPS (default /var/cache/mirrowen-web)/prefix   headers, static libraries
#   .../versions.txt                                              source package versions built
# A library is rebuilt only when its source version or its recipe below changes.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="${MIRROWEN_WEB_DEPS:-/var/cache/mirrowen-web}"
jobs="${MIRROWEN_JOBS:-6}"
prefix="$root/prefix"
mkdir -p "$root/src" "$root/build" "$prefix"
log() { printf '[web_deps] %s\n' "$*"; }

need_root() {
  if [ "$(id -u)" -ne 0 ]; then sudo "$@"; else "$@"; fi
}

# Debian's emscripten needs acorn from Debian's node modules.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
command -v emcc >/dev/null || {
  echo "emcc not found: run bash tools/deps.sh" >&2
  exit 1
}

emcc_version() {
  local text
  text=$(emcc --version)
  printf '%s\n' "${text%%$'\n'*}" | grep -o '[0-9][0-9.]*' | tail -1
}

# apt-get source needs a deb-src line for the archive the binaries come from.
ensure_deb_src() {
  if [ -n "$(apt-cache showsrc zlib 2>/dev/null)" ]; then return; fi
  local list=/etc/apt/sources.list.d/mirrowen-src.sources
  log "adding deb-src entries in $list"
  awk '
    /^Types:/ { $0 = "Types: deb-src" }
    { print }
  ' /etc/apt/sources.list.d/debian.sources | need_root tee "$list" >/dev/null
  need_root apt-get update -qq
}

# Source package version apt would fetch.
src_version() {
  apt-cache showsrc "$1" | awk '/^Version:/ { print $2; exit }'
}

# Unpacks source package $1 into $root/src and prints its directory.
fetch_source() {
  local pkg=$1 ver dir
  ver=$(src_version "$pkg")
  dir="$root/src/$pkg-$ver"
  if [ ! -d "$dir" ]; then
    local tmp="$root/src/.tmp-$pkg"
    rm -rf "$tmp" && mkdir -p "$tmp"
    (cd "$tmp" && apt-get source -qq --download-only "$pkg=$ver" >/dev/null &&
      dpkg-source --no-check -x ./*.dsc unpacked >/dev/null)
    mv "$tmp/unpacked" "$dir"
    rm -rf "$tmp"
  fi
  printf '%s\n' "$dir"
}

# Runs build function $2 for package $1 unless the same version and recipe were built before.
build_lib() {
  local pkg=$1 fn=$2 ver recipe stamp
  ver=$(src_version "$pkg")
  recipe=$(declare -f "$fn" | md5sum | cut -c1-12)
  stamp="$root/build/$pkg.stamp"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$ver $recipe" ]; then
    log "$pkg $ver cached"
    return
  fi
  local src start
  src=$(fetch_source "$pkg")
  start=$(date +%s)
  log "$pkg $ver building"
  rm -rf "$root/build/$pkg"
  mkdir -p "$root/build/$pkg"
  (cd "$root/build/$pkg" && "$fn" "$src") >"$root/build/$pkg.log" 2>&1 || {
    tail -40 "$root/build/$pkg.log" >&2
    echo "building $pkg failed, full log: $root/build/$pkg.log" >&2
    exit 1
  }
  log "$pkg $ver built in $(($(date +%s) - start)) s"
  echo "$ver $recipe" >"$stamp"
}

cmake_common=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS=-O2)

build_zlib() {
  cp -r "$1"/. .
  CHOST= emconfigure ./configure --static --prefix="$prefix"
  emmake make -j"$jobs" libz.a
  mkdir -p "$prefix/lib/pkgconfig" "$prefix/include"
  cp libz.a "$prefix/lib/" && cp zlib.h zconf.h "$prefix/include/" && cp zlib.pc "$prefix/lib/pkgconfig/"
}

# Only the modules our TrueType fonts go through: the TrueType driver and its tables, the
# auto-hinter (the fonts ship without hinting instructions, and the game asks for light
# hinting), the anti-aliased renderer, and glyph names. The other formats' drivers and
# renderers would be linked in (about 170 KB of wasm) through the module table and never used.
build_freetype() {
  mkdir -p mirrowen
  printf 'FT_USE_MODULE(%s)\n' "FT_Module_Class, autofit_module_class" "FT_Driver_ClassRec, tt_driver_class" \
    "FT_Module_Class, psnames_module_class" "FT_Module_Class, sfnt_module_class" \
    "FT_Renderer_Class, ft_smooth_renderer_class" >mirrowen/ftmodule.h
  emcmake cmake "$1" "${cmake_common[@]}" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" \
    -DCMAKE_C_FLAGS="-O2 -DFT_CONFIG_MODULES_H='<$PWD/mirrowen/ftmodule.h>'"
  emmake make -j"$jobs" install
}

build_nettle() {
  emconfigure "$1/configure" --prefix="$prefix" --host=wasm32-unknown-emscripten --disable-shared \
    --disable-assembler --disable-public-key --disable-documentation --disable-openssl \
    --disable-fat CC_FOR_BUILD=cc CFLAGS=-O2
  emmake make -j"$jobs" libnettle.a
  # Installing through make would regenerate the autotools files; copy instead.
  mkdir -p "$prefix/include/nettle" "$prefix/lib"
  cp libnettle.a "$prefix/lib/"
  cp "$1"/*.h ./version.h "$prefix/include/nettle/"
  rm -f "$prefix/include/nettle/config.h"
}

build_libsdl2() {
  local checks=()
  if [[ "$1" == */libsdl2-2.26.5+dfsg-1 && "$(emcc_version)" == 3.1.6 ]]; then
    checks=(-C "$here/web_sdl2_checks.cmake")
  fi
  emcmake cmake "$1" "${checks[@]}" "${cmake_common[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
  emmake make -j"$jobs" install
}

build_libsdl2_image() {
  emcmake cmake "$1" "${cmake_common[@]}" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON \
    -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF \
    -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF \
    -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
  emmake make -j"$jobs" install
}

# The SVG rasteriser SDL2_image builds in, for the game's own rasteriser of large pictures in
# bands (engine/render/SvgBands.cpp): the same source, so the same pixels.
install_svg_headers() {
  local src
  src=$(fetch_source libsdl2-image)
  mkdir -p "$prefix/include/svg/nanosvg"
  cp "$src/nanosvg.h" "$src/nanosvgrast.h" "$prefix/include/svg/nanosvg/"
}

build_libsdl2_ttf() {
  emcmake cmake "$1" "${cmake_common[@]}" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=OFF -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
    -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
  emmake make -j"$jobs" install
}

build_libsdl2_mixer() {
  emcmake cmake "$1" "${cmake_common[@]}" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_CMD=OFF
  emmake make -j"$jobs" install
}

total_start=$(date +%s)
# A failed library stops the libraries still building beside it.
trap 'kill $(jobs -p) 2>/dev/null || true' EXIT
ensure_deb_src
# SDL2's configure is the slow part; the libraries that do not need it build alongside.
build_lib libsdl2 build_libsdl2 &
sdl=$!
(build_lib zlib build_zlib && build_lib freetype build_freetype) &
ft=$!
build_lib nettle build_nettle
wait "$sdl"
wait "$ft"
build_lib libsdl2-image build_libsdl2_image &
img=$!
build_lib libsdl2-mixer build_libsdl2_mixer &
mix=$!
build_lib libsdl2-ttf build_libsdl2_ttf
wait "$img"
wait "$mix"
install_svg_headers

{
  echo "# source package versions built for wasm with emcc $(emcc_version)"
  for p in zlib freetype nettle libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer; do
    echo "$p $(src_version "$p")"
  done
} >"$root/versions.txt"
log "libraries ready in $prefix ($(($(date +%s) - total_start)) s)"
