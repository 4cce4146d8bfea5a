#!/usr/bin/env bash
# Builds the web version and plays it in the system's headless Chromium against the desktop
# build's headless run of the same seed and script (web/test/web_test.mjs), with the leaderboard
# server built beside the desktop binary answering the page's requests.
#   bash tools/web_test.sh [DESKTOP_BINARY]     (default build-asan/mirrowen)
# Pictures and the browser's console go to build-web/test-out.
set -euo pipefail
cd "$(dirname "$0")/.."
desktop="${1:-build-asan/mirrowen}"
server="$(dirname "$desktop")/server/mirrowen-leaderboard"
bash tools/web_build.sh build-web/site
(cd web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
rm -rf build-web/test-out
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" \
  node web/test/web_test.mjs --site build-web/site --raw build-web/raw --desktop "$desktop" --server "$server" \
  --out build-web/test-out
node web/test/keys_test.mjs --site build-web/site
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" \
  node web/test/replay_test.mjs --site build-web/site --desktop "$desktop" --out build-web/test-out/replay
