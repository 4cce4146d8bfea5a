#!/usr/bin/env bash
# Builds the web version of the game into a static folder (default build-web/site): index.html,
# the service worker sw.js, config.json (the host's settings), the manifest and icons, and the
# game's files under content-hashed names (mirrowen.<hash>.js / .wasm / .data), each beside its
# .br and .gz copy for hosts that serve pre-compressed files. Serve it with tools/web_serve.sh,
# or any web server (docs in the README's web section).
# The wasm libraries come from tools/web_deps.sh (cached outside the clone). The unversioned
# files the site is made from stay in build-web/raw (web/build_site.mjs makes a site of them).
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build-web/site}"
bash tools/deps.sh
bash tools/web_deps.sh
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
deps="${MIRROWEN_WEB_DEPS:-/var/cache/mirrowen-web}"
raw=build-web/raw
stage=build-web/assets

# Characters kept in the fonts: Latin, Greek and Cyrillic (what a player may type in a name)
# and the punctuation, signs and arrows the game's own texts use.
FONT_UNICODES="U+0020-007E,U+00A0-024F,U+0259,U+02B0-02FF,U+0300-036F,U+0370-03FF,U+0400-052F,\
U+1E00-1EFF,U+2000-206F,U+20A0-20CF,U+2116,U+2122,U+2190-2193,U+2212,U+FFFD"
# Vorbis quality of the sound effects (short synthesised sounds; 1 is about 80 kbit/s).
SOUND_QUALITY=1
ICON_BACKGROUND="#2d1f7a"

emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=MinSizeRel -DMIRROWEN_TESTS=OFF -DMIRROWEN_BENCH=OFF \
  -DMIRROWEN_SERVER=OFF -DMIRROWEN_FUZZ=OFF -DMIRROWEN_WEB_PREFIX="$deps/prefix" >/dev/null
cmake --build build-web -j"${MIRROWEN_JOBS:-6}" --target mirrowen

# The assets as the browser gets them: sounds as Ogg Vorbis (the game finds either), fonts cut
# to the characters above, without hinting instructions and without the layout tables that only
# a shaping engine reads (the text is drawn glyph by glyph through FreeType, which never opens
# them); a fixed serial number keeps the files, and so their hashes, the same from build to build.
rm -rf "$stage" "$raw"
mkdir -p "$raw"
cp -r assets "$stage"
rm -f "$stage"/Sprites/MANIFEST.txt
for wav in "$stage"/Sounds/*.wav; do
  oggenc -Q --serial 1 -q "$SOUND_QUALITY" -o "${wav%.wav}.ogg" "$wav"
  rm "$wav"
done
mkdir -p "$stage/Fonts"
for font in DejaVuSans DejaVuSans-Bold; do
  hb-subset --unicodes="$FONT_UNICODES" --no-hinting --drop-tables+=GPOS,GSUB,GDEF,MATH --output-file="$stage/Fonts/$font.ttf" \
    "/usr/share/fonts/truetype/dejavu/$font.ttf"
done
# The first frame waits for no sound: the page fetches the music and the effects after it.
mkdir -p "$raw/late"
mv "$stage/Music" "$stage/Sounds" "$raw/late/"
python3 /usr/share/emscripten/tools/file_packager.py "$raw/mirrowen.data" --preload "$stage@/assets" \
  --js-output="$raw/data.js" --no-node 2>&1 | { grep -v "^Remember to build" || true; }
cat "$raw/data.js" build-web/mirrowen.js >"$raw/mirrowen.js"
rm "$raw/data.js"
wasm-opt -Oz --strip-debug --strip-producers --enable-exception-handling --enable-bulk-memory \
  --enable-sign-ext --enable-mutable-globals build-web/mirrowen.wasm -o "$raw/mirrowen.wasm"

# Icons from the game's own: 192 and 512 as drawn, and a maskable one whose picture sits in the
# middle 70 % of a full square, inside the circle a launcher may cut out.
c++ -O1 -o build-web/icon_raster tools/icon_raster.cpp $(pkg-config --cflags --libs sdl2 SDL2_image)
{
  echo '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">'
  echo "<rect width=\"256\" height=\"256\" fill=\"$ICON_BACKGROUND\"/>"
  echo '<g transform="translate(38.4 38.4) scale(0.7)">'
  sed '1d;$d' assets/mirrowen.svg
  echo '</g></svg>'
} >build-web/icon-maskable.svg
build-web/icon_raster assets/mirrowen.svg build-web 192 512
build-web/icon_raster build-web/icon-maskable.svg "$raw" 512
mv build-web/192x192.png "$raw/icon-192.png"
mv build-web/512x512.png "$raw/icon-512.png"
mv "$raw/512x512.png" "$raw/icon-maskable-512.png"

cp web/index.html web/sw.js web/manifest.webmanifest web/config.json "$raw/"
cp "$deps/versions.txt" "$raw/library-versions.txt"
node web/build_site.mjs "$raw" "$out"
