#!/usr/bin/env bash
# Builds the web version of the game into a static folder (default build-web/site):
# index.html, mirrowen.js, mirrowen.wasm and mirrowen.data (the packed assets). Any web server
# can host the folder, e.g.  python3 -m http.server -d build-web/site 8000
# The wasm libraries come from tools/web_deps.sh (cached outside the clone).
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build-web/site}"
bash tools/deps.sh
bash tools/web_deps.sh
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
deps="${MIRROWEN_WEB_DEPS:-/var/cache/mirrowen-web}"

emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DMIRROWEN_TESTS=OFF -DMIRROWEN_BENCH=OFF \
  -DMIRROWEN_SERVER=OFF -DMIRROWEN_FUZZ=OFF -DMIRROWEN_WEB_PREFIX="$deps/prefix" >/dev/null
cmake --build build-web -j"${MIRROWEN_JOBS:-6}" --target mirrowen

mkdir -p "$out"
cp build-web/mirrowen.js build-web/mirrowen.wasm build-web/mirrowen.data web/index.html "$out/"
cp "$deps/versions.txt" "$out/library-versions.txt"
total=0
for f in "$out"/*; do
  total=$((total + $(gzip -9c "$f" | wc -c)))
done
echo "web build in $out: $(du -ch "$out"/* | tail -1 | cut -f1) on disk, $((total / 1024)) KiB gzip-compressed"
