#!/usr/bin/env bash
# Builds the web folder and measures it in headless Chromium: first frame after navigation
# (cold loads), bytes transferred with gzip, frame cost while dragging.
#   bash bench/web_load.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/web_build.sh build-web/site
(cd web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
node web/test/load_bench.mjs --site build-web/site --runs "${1:-5}"
