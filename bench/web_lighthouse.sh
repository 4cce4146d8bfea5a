#!/usr/bin/env bash
# Lighthouse (mobile, its default simulated slow link and CPU) on the web folder hosted by
# tools/web_serve.sh, and on OLD_SITE beside it when given, RUNS times each (default 5), the
# two folders taking turns so that both see the machine alike. Each run's line, then per
# folder the median and the range of each score and of the blocking time. Its scores depend on
# the machine's speed and load, so they live here, not in the web test. Lighthouse comes from
# npm into build-web/lighthouse (pinned below); the reports land there too.
#   bash bench/web_lighthouse.sh [SITE] [OLD_SITE] [RUNS]      (default build-web/site, none, 5)
set -euo pipefail
cd "$(dirname "$0")/.."
LIGHTHOUSE_VERSION=12.8.2
site="${1:-build-web/site}"
old="${2:-}"
runs="${3:-5}"
tool=build-web/lighthouse
port="${MIRROWEN_LIGHTHOUSE_PORT:-8741}"
board_port=$((port + 1))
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

# Median and range over the runs' reports of one folder.
summary() {
  node -e '
    const [label, ...files] = process.argv.slice(1);
    const reports = files.map((f) => require(f));
    const rows = Object.keys(reports[0].categories).map((id) => [id, (r) => Math.round(r.categories[id].score * 100), ""])
      .concat([["total blocking time", (r) => Math.round(r.audits["total-blocking-time"].numericValue), " ms"],
        ["largest paint", (r) => Math.round(r.audits["largest-contentful-paint"].numericValue), " ms"]]);
    const text = rows.map(([id, value, unit]) => {
      const v = reports.map(value).sort((a, b) => a - b);
      return `${id} ${v[v.length >> 1]}${unit} (${v[0]}..${v[v.length - 1]})`;
    });
    console.log(`${label}, median (range) of ${reports.length}: ${text.join(", ")}`);
  ' "$@"
}

new_runs=()
old_runs=()
for i in $(seq "$runs"); do
  score "new-$i" "$site"
  new_runs+=("$PWD/$tool/new-$i.json")
  if [ -n "$old" ]; then
    score "old-$i" "$old"
    old_runs+=("$PWD/$tool/old-$i.json")
  fi
done
summary "new ($site)" "${new_runs[@]}"
if [ -n "$old" ]; then summary "old ($old)" "${old_runs[@]}"; fi
