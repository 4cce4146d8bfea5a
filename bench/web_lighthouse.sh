#!/usr/bin/env bash
# Lighthouse (mobile, its default simulated slow link and CPU) on the web folder hosted by
# tools/web_serve.sh, and on OLD_SITE beside it when given. Its scores depend on the machine's
# speed and load, so they live here, not in the web test. Lighthouse comes from npm into
# build-web/lighthouse (pinned below); the reports land there too.
#   bash bench/web_lighthouse.sh [SITE] [OLD_SITE]      (default build-web/site)
set -euo pipefail
cd "$(dirname "$0")/.."
LIGHTHOUSE_VERSION=12.8.2
site="${1:-build-web/site}"
old="${2:-}"
tool=build-web/lighthouse
port=8741
board_port=8742
mkdir -p "$tool"
if [ ! -x "$tool/node_modules/.bin/lighthouse" ]; then
  (cd "$tool" && npm init -y >/dev/null &&
    npm install --no-audit --no-fund --loglevel=error "lighthouse@$LIGHTHOUSE_VERSION")
fi

score() {
  local name=$1 dir=$2 pid
  MIRROWEN_LEADERBOARD_PORT=$board_port bash tools/web_serve.sh "$dir" "$port" >"$tool/$name-serve.log" 2>&1 &
  pid=$!
  for _ in $(seq 50); do
    curl -sf "http://127.0.0.1:$port/" >/dev/null && break
    sleep 0.2
  done
  CHROME_PATH=/usr/bin/chromium "$tool/node_modules/.bin/lighthouse" "http://127.0.0.1:$port/" --quiet \
    --output=json --output-path="$tool/$name.json" \
    --chrome-flags="--headless=new --no-sandbox --use-angle=swiftshader --enable-unsafe-swiftshader" || true
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  node -e '
    const r = require(process.argv[1]);
    const scores = Object.values(r.categories).map((c) => `${c.id} ${Math.round(c.score * 100)}`).join(", ");
    const a = (id) => r.audits[id].displayValue;
    console.log(`${process.argv[2]}: ${scores}; speed index ${a("speed-index")}, time to interactive ` +
      `${a("interactive")}, total blocking time ${a("total-blocking-time")}, ${a("total-byte-weight")}`);
  ' "$PWD/$tool/$name.json" "$name ($dir)"
}

score new "$site"
if [ -n "$old" ]; then score old "$old"; fi
