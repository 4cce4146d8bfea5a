#!/usr/bin/env bash
# Builds the web folder and measures it in headless Chromium on an emulated slow mobile link
# (1.6 Mbit/s, 150 ms round trip): first frame after navigation over cold loads, bytes
# transferred, frame cost while dragging. With OLD_SITE (another build's folder, e.g. one made
# by tools/web_build.sh at an older commit) the two are measured side by side. A screenshot of
# the loading bar lands in build-web/bench-shots.
#   bash bench/web_load.sh [RUNS] [OLD_SITE]
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/web_build.sh build-web/site
(cd web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
old=()
if [ -n "${2:-}" ]; then old=(--old "$2"); fi
node web/test/load_bench.mjs --site build-web/site --runs "${1:-3}" --shots build-web/bench-shots "${old[@]}"
