// Plays the web build in the system's headless Chromium and checks it against the desktop
// build's headless run of the same seed and touch script (web/test/play.json):
// the menu appears, a tap opens the 8 x 8 board, a drag drops a piece and scores, a reload
// brings the game in progress back, and the pictures match the desktop's. Then the page as a
// phone app: installable, playing offline, one tab at a time, an update taken whole, the
// layout inside emulated safe-area insets, and the byte budget.
//
//   node web/test/web_test.mjs --site build-web/site --raw build-web/raw --desktop build-asan/mirrowen --out DIR
//
// Prints load time, transfer size and frame cost while dragging; exits non-zero on a failure.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { PNG } from 'pngjs';
import { buildSite } from '../build_site.mjs';
import { serveSite } from '../serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const SEED = 7;
const WIDTH = 540;
const HEIGHT = 960;
// A pixel differs when one channel is off by more than this; the browser scales sprites on
// the GPU, the desktop's headless run in software, so edges differ slightly.
const CHANNEL_TOLERANCE = 48;
const MAX_DIFFERING_SHARE = 0.03;
const PAGE_TIMEOUT_MS = 30000;
// Both runs play as a player who has done the tutorial, so the 8 x 8 board is a free game.
const RETURNING_PLAYER = fs.readFileSync(path.join(here, 'returning_player.prefs'));
// What a first visit may transfer (compressed as web/serve.mjs sends it); the files' sizes
// are fixed by the build, so this moves only when the build does.
const SIZE_BUDGET_BYTES = 1300000;

function options() {
  const args = process.argv.slice(2);
  const get = (name, fallback) => {
    const i = args.indexOf('--' + name);
    return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
  };
  return {
    site: path.resolve(get('site', 'build-web/site')),
    raw: path.resolve(get('raw', 'build-web/raw')),
    desktop: get('desktop', ''),
    out: path.resolve(get('out', fs.mkdtempSync(path.join(os.tmpdir(), 'mirrowen-web-')))),
    chromium: get('chromium', '/usr/bin/chromium'),
    server: get('server', ''),
  };
}

const failures = [];
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures.push(what);
}

// The desktop build's headless run of the script: its dumps by label, its screenshots in dir.
function desktopRun(binary, script, dir) {
  const dump = path.join(dir, 'desktop.json');
  fs.mkdirSync(path.join(dir, 'desktop-data'), { recursive: true });
  fs.writeFileSync(path.join(dir, 'desktop-data', 'PlayerPrefs.txt'), RETURNING_PLAYER);
  const r = spawnSync(binary, ['--headless', '--seed', String(SEED), '--size', `${WIDTH}x${HEIGHT}`,
    '--data-dir', path.join(dir, 'desktop-data'), '--cache-dir', path.join(dir, 'desktop-cache'),
    '--script', script, '--dump', dump], {
    cwd: dir, encoding: 'utf8', timeout: 120000,
    env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' },
  });
  if (r.status !== 0) throw new Error(`desktop run failed (${r.status}): ${r.stderr}`);
  const marks = {};
  for (const m of JSON.parse(fs.readFileSync(dump, 'utf8')).marks) marks[m.label] = m.state;
  return marks;
}

// The leaderboard server on a free port of 127.0.0.1, answering cross-origin requests from
// `origin` only. Resolves to its base URL and a stop function.
function startLeaderboard(binary, dir, origin) {
  const portFile = path.join(dir, 'leaderboard.port');
  const child = spawn(binary, ['--host', '127.0.0.1', '--port', '0', '--port-file', portFile,
    '--db', path.join(dir, 'leaderboard.sqlite'), '--allow-origin', origin], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('the leaderboard server did not start')), 20000);
    child.on('exit', (code) => reject(new Error(`the leaderboard server exited (${code})`)));
    child.stdout.on('data', (chunk) => {
      if (!/listening on/.test(chunk.toString())) return;
      clearTimeout(timer);
      resolve({ url: `http://127.0.0.1:${fs.readFileSync(portFile, 'utf8').trim()}`, stop: () => child.kill() });
    });
  });
}

// Misbehaving replies for the HTTP client's tests: one that never comes, one far too big.
function testReplies(req, res) {
  const name = new URL(req.url, 'http://localhost').pathname;
  if (name === '/test/never') return true;
  if (name !== '/test/large') return false;
  res.writeHead(200, { 'Content-Type': 'text/plain' });
  res.end('x'.repeat(3 * 1024 * 1024));
  return true;
}

// The same data folder as the desktop run's: nothing but the settings. Reloads the page.
async function returningPlayer(page, url) {
  await page.evaluate((prefs) => {
    for (const name of FS.readdir('/data')) if (name !== '.' && name !== '..') FS.unlink('/data/' + name);
    FS.writeFile('/data/PlayerPrefs.txt', prefs);
    // The game on this page syncs no more: what it writes while unloading must not come back.
    Module.mwSyncing = true;
    Module.mwSynced = false;
    FS.syncfs(false, () => { Module.mwSynced = true; });
  }, RETURNING_PLAYER.toString('utf8'));
  await waitFor(page, () => Module.mwSynced, 'the returning player\'s settings to be stored');
  return load(page, url);
}

async function state(page) {
  return JSON.parse(await page.evaluate(() => UTF8ToString(Module._mirrowen_state_json())));
}

async function waitFor(page, fn, what, arg) {
  try {
    await page.waitForFunction(fn, { timeout: PAGE_TIMEOUT_MS, polling: 10 }, arg);
  } catch (e) {
    throw new Error(`timed out waiting for ${what}`);
  }
}

async function load(page, url) {
  await page.goto(url, { waitUntil: 'load', timeout: PAGE_TIMEOUT_MS });
  await waitFor(page, () => typeof Module !== 'undefined' && Module.mwFirstFrameMs > 0, 'the first frame');
  return page.evaluate(() => ({
    firstFrameMs: Module.mwFirstFrameMs,
    transferBytes: performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))
      .reduce((sum, e) => sum + e.transferSize, 0),
  }));
}

// Waits until the game's own clock reaches t seconds.
async function untilGameTime(page, t) {
  await waitFor(page, (at) => Module._mirrowen_unscaled_time() >= at, `game time ${t} s`, t);
}

// Plays the script's touches on the page with the mouse, each when the game's clock reaches
// its time (as the desktop's headless run does on its manual clock); onEvent runs after each.
async function play(page, events, onEvent) {
  for (const e of events) {
    await untilGameTime(page, e.t);
    if (e.touch) {
      const x = e.x, y = HEIGHT - e.y;
      if (e.touch === 'began') await page.mouse.move(x, y), await page.mouse.down();
      else if (e.touch === 'moved') await page.mouse.move(x, y, { steps: 4 });
      else await page.mouse.move(x, y), await page.mouse.up();
    }
    await onEvent(e);
  }
}

// What the browser reports when the tab goes to the background or comes back.
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

function readPng(file) {
  return PNG.sync.read(fs.readFileSync(file));
}

// Share of pixels that differ by more than the tolerance in any channel.
function differingShare(a, b) {
  if (a.width !== b.width || a.height !== b.height) return 1;
  let differing = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    const d = Math.max(Math.abs(a.data[i] - b.data[i]), Math.abs(a.data[i + 1] - b.data[i + 1]),
      Math.abs(a.data[i + 2] - b.data[i + 2]));
    if (d > CHANNEL_TOLERANCE) differing++;
  }
  return differing / (a.width * a.height);
}

function filledCells(s) {
  return s.board.cells.flat().filter((c) => c[0] !== 0).length;
}

// The first visit: what the first frame waited for, then the sounds that come after it, all
// within the budget.
async function firstVisit(page, raw) {
  await waitFor(page, () => Module.mwLateAssets, 'the sounds after the first frame');
  const visit = await page.evaluate(() => {
    const entries = performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'));
    const sum = (list) => list.reduce((total, e) => total + e.transferSize, 0);
    const first = entries.filter((e) => e.responseEnd <= Module.mwFirstFrameMs);
    return { total: sum(entries), first: sum(first), musicFirst: first.filter((e) => e.name.endsWith(GAME.late.url)).length,
      music: GAME.late.files.map((f) => [f.path, FS.stat(f.path).size]) };
  });
  check(visit.total <= SIZE_BUDGET_BYTES, `a first visit transfers at most ${SIZE_BUDGET_BYTES} bytes (${visit.total}, ` +
    `${visit.first} of them before the first frame)`);
  const late = path.join(raw, 'late');
  const built = (fs.existsSync(late) ? fs.readdirSync(late, { recursive: true }) : []).filter((f) => fs.statSync(path.join(late, f)).isFile())
    .map((f) => ['/assets/' + f, fs.statSync(path.join(late, f)).size]).sort();
  check(visit.musicFirst === 0 && built.length > 0 && JSON.stringify(visit.music.sort()) === JSON.stringify(built),
    `the first frame waits for no sound, and the sounds arrive whole after it (${visit.music.length} files)`);
}

// Sound waits for the player: no audio device before the first key or touch (a browser holds
// one made earlier silent, and making it is a long task of the start), one after.
const soundOpen = (page) => page.evaluate(() => !!(Module.SDL2 && Module.SDL2.audioContext));

// The canvas has the keys at load without a ring; the keyboard's Tab leaves it (the game has
// no use for Tab, and a page that keeps it traps a keyboard player) and brings it back with
// a ring. (Shift+Tab is let through alike; with the canvas the page's only stop, headless
// Chromium wraps it back onto the canvas, so where it lands shows nothing.)
async function keyboardFocus(page) {
  const canvasFocus = () => page.evaluate(() => document.activeElement === Module.canvas);
  const ring = () => page.evaluate(() => Module.canvas.matches(':focus-visible') && getComputedStyle(Module.canvas).outlineStyle !== 'none');
  const atLoad = (await canvasFocus()) && !(await ring());
  await page.keyboard.press('Tab');
  const left = !(await canvasFocus());
  for (let i = 0; i < 3 && !(await canvasFocus()); i++) await page.keyboard.press('Tab');
  const back = (await canvasFocus()) && (await ring());
  check(atLoad && left && back, `the canvas has the keys at load without a ring; Tab leaves it, and Tab brings it back ` +
    `with a ring (${atLoad}, ${left}, ${back})`);
}

// The leaderboard server is not running behind the host's /leaderboard/: opening the
// leaderboard shows the game's notice, as on the desktop, and the game logs no error.
async function serverDown(browser, site, out) {
  const host = await serveSite(site, { leaderboard: 'http://127.0.0.1:1' });
  const { page, close } = await freshPage(browser, { width: WIDTH, height: HEIGHT, deviceScaleFactor: 1 });
  const messages = [];
  page.on('console', (m) => messages.push({ type: m.type(), text: m.text(), url: (m.location() || {}).url || '' }));
  try {
    const url = `${host.url}/index.html?seed=${SEED}`;
    await load(page, url);
    await returningPlayer(page, url);
    await untilGameTime(page, 3);
    await page.mouse.click(...MENU_LEADERBOARD);
    const notice = await page.waitForFunction(() => JSON.parse(UTF8ToString(Module._mirrowen_state_json())).flags.idPopup === 4,
      { timeout: 10000, polling: 50 }).then(() => true, () => false);
    await untilGameTime(page, (await page.evaluate(() => Module._mirrowen_unscaled_time())) + 0.5);
    await page.screenshot({ path: path.join(out, 'web-server-down.png') });
    // The browser itself reports each failed load of the leaderboard's address; the page
    // cannot stop that, so it is shown, not counted.
    const browsers = (m) => m.url.includes('/leaderboard/') && m.text.startsWith('Failed to load resource');
    const gameErrors = messages.filter((m) => m.type === 'error' && !browsers(m));
    const asked = messages.filter(browsers).map((m) => m.text);
    check(notice && gameErrors.length === 0, `with the leaderboard server down the game shows its notice and logs no error ` +
      `(${notice}; ${gameErrors.map((m) => m.text).join(' | ') || 'none'}; the browser's own: ${asked.join(' | ') || 'none'})`);
  } finally {
    await close();
    host.close();
  }
}

// The engine's HTTP client over fetch keeps its time limit and its cap on the body.
async function httpLimits(page, base) {
  const cases = [
    { what: 'a small reply arrives whole', path: '/index.html', timeout: 10, cap: 1 << 20,
      ok: (r) => r.status === 200 && r.error === '' && r.bodyBytes > 0 },
    { what: 'a server that never answers times out', path: '/test/never', timeout: 0.5, cap: 1 << 20,
      ok: (r) => r.timedOut && r.error !== '' && r.status === 0 },
    { what: 'a reply over the cap fails without being kept', path: '/test/large', timeout: 10, cap: 1 << 20,
      ok: (r) => !r.timedOut && r.error !== '' && r.bodyBytes === 0 },
  ];
  for (const c of cases) {
    const r = await page.evaluate(async (u, t, cap) => {
      Module.mwProbe = null;
      Module.ccall('mirrowen_http_probe', null, ['string', 'number', 'number'], [u, t, cap]);
      for (let i = 0; i < 200 && !Module.mwProbe; i++) await new Promise((ok) => setTimeout(ok, 50));
      return Module.mwProbe;
    }, base + c.path, c.timeout, c.cap);
    check(r !== null && c.ok(r), `${c.what} (${JSON.stringify(r)})`);
  }
}

// A phone-like page: twice the pixels per CSS pixel and a touch screen. The canvas keeps
// the device's pixels and a tap on the 8 x 8 button opens the board.
async function highDensityTouch(browser, url) {
  const { page, close } = await freshPage(browser, { width: WIDTH / 2, height: HEIGHT / 2, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  await load(page, url);
  await returningPlayer(page, url);
  const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  check(canvas[0] === WIDTH && canvas[1] === HEIGHT, `the canvas has the device's pixels (${canvas.join(' x ')})`);
  const tap = JSON.parse(fs.readFileSync(path.join(here, 'play.json'), 'utf8')).events.find((e) => e.touch === 'began');
  await untilGameTime(page, tap.t);
  await page.touchscreen.tap(tap.x / 2, (HEIGHT - tap.y) / 2);
  const opened = await page.waitForFunction(() => JSON.parse(UTF8ToString(Module._mirrowen_state_json())).scene === 'GamePlay',
    { timeout: 10000, polling: 50 }).then(() => true, () => false);
  check(opened, 'a tap on a touch screen opens the board');
  await close();
}

// The menu's share button where the browser has no share sheet: the text goes to the clipboard
// and the page says so.
const MENU_SHARE = { x: 330, y: 895 };
// The menu's leaderboard button in CSS pixels of the 540 x 960 page (canvas point 120, 82 of
// 720 x 1280, origin bottom-left).
const MENU_LEADERBOARD = [120 * WIDTH / 720, (1280 - 82) * HEIGHT / 1280];
async function shareNotice(browser, url, origin) {
  const { page, close, context } = await freshPage(browser, { width: WIDTH, height: HEIGHT, deviceScaleFactor: 1 });
  try {
    await context.overridePermissions(origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    await load(page, url);
    await returningPlayer(page, url);
    await untilGameTime(page, 2.2);
    await page.mouse.click(MENU_SHARE.x, MENU_SHARE.y);
    const shown = await page.waitForFunction(() => !document.getElementById('toast').hidden && document.getElementById('toast').textContent,
      { timeout: 5000, polling: 50 }).then((h) => h.jsonValue(), () => '');
    const copied = await page.evaluate(() => navigator.clipboard.readText().catch(() => ''));
    check(/clipboard/.test(shown) && copied.length > 0, `share without a share sheet copies the text and says so ("${shown}")`);
  } finally {
    await close();
  }
}

// A page of its own storage (its own IndexedDB, service worker and tab lock), as on another
// phone.
async function freshPage(browser, viewport) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  return { page, context, close: () => context.close() };
}

// The game's files the page fetched, by name (the page itself, its settings and the
// leaderboard aside).
async function loadedFiles(page) {
  return page.evaluate(() => performance.getEntriesByType('resource')
    .map((e) => new URL(e.name)).filter((u) => u.origin === location.origin)
    .map((u) => u.pathname.split('/').pop()).filter((n) => /\.[0-9a-f]{10}\./.test(n)));
}

async function pageVersion(page) {
  return page.evaluate(() => document.querySelector('meta[name="mirrowen-version"]').content);
}

async function untilControlled(page) {
  await waitFor(page, () => navigator.serviceWorker.controller !== null, 'the service worker to take the page');
}

// Chromium's own verdict on installing the page, and icons that are what the manifest says.
async function installable(page, site) {
  const cdp = await page.createCDPSession();
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  check(installabilityErrors.length === 0, `Chromium finds the page installable (${JSON.stringify(installabilityErrors)})`);
  const { url, data } = await cdp.send('Page.getAppManifest');
  await cdp.detach();
  const icons = JSON.parse(data).icons;
  for (const icon of icons) {
    const png = readPng(path.join(site, icon.src));
    const corner = png.data[3];  // alpha of the top-left pixel
    check(`${png.width}x${png.height}` === icon.sizes && (icon.purpose !== 'maskable' || corner === 255),
      `icon ${icon.src} (${icon.purpose}) is ${icon.sizes}${icon.purpose === 'maskable' ? ' and fills its square' : ''} (${url})`);
  }
  check(icons.some((i) => i.purpose === 'maskable') && ['192x192', '512x512'].every((s) => icons.some((i) => i.sizes === s)),
    'the manifest has icons of 192 and 512 and a maskable one');
}

// With the host gone the page still starts from the worker's cache and plays.
async function offlineReload(page, url, server, menuTap) {
  await untilControlled(page);
  server.setOffline(true);
  try {
    await load(page, url);
    await untilGameTime(page, menuTap.t);
    await page.mouse.click(menuTap.x, HEIGHT - menuTap.y);
    const opened = await page.waitForFunction(() => JSON.parse(UTF8ToString(Module._mirrowen_state_json())).scene === 'GamePlay',
      { timeout: 10000, polling: 50 }).then(() => true, () => false);
    check(opened, 'with no network a reload starts from the cache and a tap opens the board');
  } finally {
    server.setOffline(false);
  }
}

// A second tab waits while the first plays; "Play here" saves and stops the first, and the
// second goes on with the first's game. The stopped tab stores nothing more.
async function twoTabs(browser, first, url, out, before) {
  const second = await browser.newPage();
  await second.setViewport({ width: WIDTH, height: HEIGHT, deviceScaleFactor: 1 });
  try {
    await second.goto(url, { waitUntil: 'load', timeout: PAGE_TIMEOUT_MS });
    await waitFor(second, () => !document.getElementById('tab').hidden, 'the second tab\'s notice');
    await new Promise((r) => setTimeout(r, 1000));
    check(!(await second.evaluate(() => !!Module.calledRun)), 'a second tab does not start the game while the first plays');
    await second.screenshot({ path: path.join(out, 'second-tab.png') });
    await second.click('#tab-here');
    await waitFor(second, () => typeof Module !== 'undefined' && Module.mwFirstFrameMs > 0, 'the second tab\'s first frame');
    const stopped = await first.evaluate(() => !document.getElementById('tab').hidden);
    const syncs = await first.evaluate(() => Module.mwSyncs || 0);
    const t = await first.evaluate(() => Module._mirrowen_unscaled_time());
    await setHidden(first, true);  // what saves a game: it must not reach the storage now
    await new Promise((r) => setTimeout(r, 500));
    await setHidden(first, false);
    check(stopped && (await first.evaluate(() => Module._mirrowen_unscaled_time())) === t &&
      (await first.evaluate(() => Module.mwSyncs || 0)) === syncs, 'the first tab says so, stops its game and stores nothing more');
    const menuTap = JSON.parse(fs.readFileSync(path.join(here, 'play.json'), 'utf8')).events.find((e) => e.touch === 'began');
    await untilGameTime(second, menuTap.t);
    await second.mouse.click(menuTap.x, HEIGHT - menuTap.y);
    const want = JSON.stringify({ cells: before.board.cells, score: before.score });
    const same = await second.waitForFunction((w) => {
      const s = JSON.parse(UTF8ToString(Module._mirrowen_state_json()));
      return JSON.stringify({ cells: s.board.cells, score: s.score }) === w;
    }, { timeout: 8000, polling: 100 }, want).then(() => true, () => false);
    check(same, `the second tab goes on with the first tab's game (score ${before.score})`);
    return second;
  } catch (e) {
    await second.close();
    throw e;
  }
}

// A new build on the host: the running page keeps its version, the worker caches the new one
// whole, and the next start has every file of the new version and none of the old.
async function update(page, url, server, raw, out) {
  const oldVersion = await pageVersion(page);
  const newRaw = path.join(out, 'raw-v2');
  fs.cpSync(raw, newRaw, { recursive: true });
  fs.appendFileSync(path.join(newRaw, 'mirrowen.js'), '\n// the next build\n');
  const next = buildSite(newRaw, path.join(out, 'site-v2'), { compress: false });
  server.setRoot(path.join(out, 'site-v2'));
  await load(page, url);
  check((await pageVersion(page)) === oldVersion, 'the start right after an update still runs the version it began with');
  await waitFor(page, async (want) => JSON.stringify(await caches.keys()) === JSON.stringify([want]),
    'the new version in the cache, alone', 'mirrowen-' + next.version);
  await load(page, url);
  const files = await loadedFiles(page);
  check((await pageVersion(page)) === next.version && files.length >= 3 && files.every((f) => next.files.includes(f)) &&
    ['.js', '.wasm', '.data'].every((ext) => files.some((f) => f.endsWith(ext))),
    `the next start runs the new version with every file of it (${files.join(' ')})`);
  const cached = await page.evaluate(async (name) => (await (await caches.open(name)).keys()).map((r) => r.url.split('/').pop()),
    'mirrowen-' + next.version);
  check(JSON.stringify(cached.sort()) === JSON.stringify([...next.files].sort()), 'the cache holds exactly the new version\'s files');
}

// Phone and tablet screens with safe-area insets emulated: the game's canvas (every button of
// the game is drawn in it) stays inside the safe area and keeps its portrait column; a phone on
// its side gets the hint to turn it instead.
const SCREENS = [
  { what: '390 x 844 with a notch', width: 390, height: 844, scale: 3, insets: { top: 47, bottom: 34, left: 0, right: 0 }, shot: 'phone-insets.png' },
  { what: '320 x 568', width: 320, height: 568, scale: 2, insets: { top: 20, bottom: 0, left: 0, right: 0 } },
  { what: '360 x 640', width: 360, height: 640, scale: 2, insets: { top: 24, bottom: 16, left: 0, right: 0 } },
  { what: 'an 820 x 1180 tablet', width: 820, height: 1180, scale: 2, insets: { top: 24, bottom: 20, left: 0, right: 0 } },
  { what: '844 x 390 on its side', width: 844, height: 390, scale: 3, insets: { top: 0, bottom: 21, left: 47, right: 47 }, turn: true, shot: 'landscape-hint.png' },
];

async function screens(browser, url, out) {
  for (const s of SCREENS) {
    const { page, close } = await freshPage(browser, { width: s.width, height: s.height, deviceScaleFactor: s.scale, hasTouch: true, isMobile: true });
    try {
      const cdp = await page.createCDPSession();
      await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: s.insets });
      await load(page, url);
      const r = await page.evaluate(() => {
        const c = document.getElementById('canvas').getBoundingClientRect();
        const turn = getComputedStyle(document.getElementById('turn')).display !== 'none';
        return { left: c.left, top: c.top, right: c.right, bottom: c.bottom, turn,
          overscroll: getComputedStyle(document.documentElement).overscrollBehaviorY + '/' + getComputedStyle(document.body).overscrollBehaviorY };
      });
      const safe = { left: s.insets.left, top: s.insets.top, right: s.width - s.insets.right, bottom: s.height - s.insets.bottom };
      const inside = r.left >= safe.left - 0.5 && r.top >= safe.top - 0.5 && r.right <= safe.right + 0.5 && r.bottom <= safe.bottom + 0.5;
      const column = Math.abs(r.bottom - r.top - (safe.bottom - safe.top)) < 1 && r.right - r.left > 0;
      check(inside && column && r.turn === !!s.turn && r.overscroll === 'none/none',
        `${s.what}: the game inside the safe area, ${s.turn ? 'the turn hint shown' : 'no turn hint'}, no overscroll ` +
        `(${[r.left, r.top, r.right, r.bottom].map((v) => v.toFixed(0)).join(',')} in ${Object.values(safe).join(',')})`);
      if (s.shot) {
        await new Promise((ok) => setTimeout(ok, 1500));  // the menu's opening animation
        await page.screenshot({ path: path.join(out, s.shot) });
      }
      await cdp.detach();
    } finally {
      await close();
    }
  }
}

// The example nginx site, inside a minimal configuration, passes nginx's own check.
function nginxChecks(out) {
  const dir = path.join(out, 'nginx');
  fs.mkdirSync(dir, { recursive: true });
  const conf = path.join(dir, 'nginx.conf');
  fs.writeFileSync(conf, `pid ${dir}/nginx.pid;\nerror_log ${dir}/error.log;\nevents {}\nhttp {\n` +
    `  include /etc/nginx/mime.types;\n  access_log off;\n  client_body_temp_path ${dir}/body;\n  proxy_temp_path ${dir}/proxy;\n` +
    `  include ${path.join(here, '..', 'hosting', 'nginx.conf')};\n}\n`);
  const r = spawnSync('nginx', ['-t', '-q', '-p', dir, '-c', conf], { encoding: 'utf8' });
  check(r.status === 0, `the example nginx site passes nginx -t ${r.error ? r.error.message : r.stderr.trim()}`);
}

// A phone renames the player: a tap on the leaderboard's name box focuses the page's own text
// box over it (what opens a phone's keyboard), the keyboard's typing goes into the game's
// field and Enter sends the new name to the server.
async function touchRename(browser, url, out) {
  const { page, close } = await freshPage(browser, { width: WIDTH / 2, height: HEIGHT / 2, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  const asked = [];
  page.on('request', (req) => asked.push(req.url()));
  await load(page, url);
  await returningPlayer(page, url);
  // Canvas points (720 x 1280, origin bottom-left) to CSS pixels of this page.
  const at = (x, y) => [x * WIDTH / 2 / 720, (1280 - y) * HEIGHT / 2 / 1280];
  await untilGameTime(page, 3);
  await page.touchscreen.tap(...at(120, 82));  // the menu's leaderboard button
  const opened = await page.evaluate(() => Module._mirrowen_unscaled_time());
  await untilGameTime(page, opened + 1);
  await page.touchscreen.tap(...at(250, 90));  // the name box
  const focused = await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'mw-text',
    { timeout: 10000, polling: 50 }).then(() => true, () => false);
  check(focused, 'a tap on the name box focuses a text box of the page (the phone keyboard opens)');
  if (focused) {
    const old = await page.evaluate(() => document.activeElement.value);
    for (let i = 0; i < Array.from(old).length; ++i) await page.keyboard.press('Backspace');
    await page.keyboard.type('Web Zoë');
    await untilGameTime(page, (await page.evaluate(() => Module._mirrowen_unscaled_time())) + 0.2);
    await page.screenshot({ path: path.join(out, 'web-rename-typed.png') });
    await page.keyboard.press('Enter');
    const sent = await page.waitForFunction(() => {
      try {
        return FS.readFile('/data/engine-prefs.json', { encoding: 'utf8' }).includes('"Name": "Web Zoë"');
      } catch (e) {
        return false;
      }
    }, { timeout: 10000, polling: 50 }).then(() => true, () => false);
    check(sent, 'the typed name is kept');
    const renamedAsk = () => asked.some((u) => u.includes('get_send_score_three_tab') && u.includes('player_name=Web%20Zo%C3%AB'));
    for (let i = 0; i < 100 && !renamedAsk(); ++i) await new Promise((r) => setTimeout(r, 100));
    check(renamedAsk(), 'Enter on the phone keyboard sends the new name to the leaderboard');
    check(await page.evaluate(() => document.activeElement.id !== 'mw-text'), 'the page\'s text box lets the focus go after Enter');
  }
  await close();
}

async function main() {
  const o = options();
  fs.mkdirSync(o.out, { recursive: true });
  const scriptFile = path.join(here, 'play.json');
  const script = JSON.parse(fs.readFileSync(scriptFile, 'utf8'));
  const desktop = o.desktop ? desktopRun(path.resolve(o.desktop), scriptFile, o.out) : null;

  const server = await serveSite(o.site, { extra: testReplies });
  const browser = await puppeteer.launch({
    executablePath: o.chromium,
    headless: true,
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required', '--enable-unsafe-swiftshader',
      '--use-angle=swiftshader', `--window-size=${WIDTH},${HEIGHT}`],
  });
  let leaderboard = null;
  try {
    const page = await browser.newPage();
    const infoAsWarning = [];
    page.on('console', (m) => {
      fs.appendFileSync(path.join(o.out, 'console.log'), m.text() + '\n');
      if (m.type() !== 'info' && m.text().startsWith('[info]')) infoAsWarning.push(m.text());
    });
    page.on('pageerror', (e) => failures.push('page error: ' + e.message));
    await page.setViewport({ width: WIDTH, height: HEIGHT, deviceScaleFactor: 1 });
    if (o.server) leaderboard = await startLeaderboard(path.resolve(o.server), o.out, server.url);
    // The page's query names the leaderboard, as a link may (config.json does by default).
    const url = `${server.url}/index.html?seed=${SEED}` + (leaderboard ? `&leaderboard_url=${encodeURIComponent(leaderboard.url + '/')}` : '');
    const loaded = await load(page, url);
    await firstVisit(page, o.raw);
    await keyboardFocus(page);
    await returningPlayer(page, url);
    const soundBefore = await soundOpen(page);

    const web = {};
    const frames = {};
    await play(page, script.events, async (e) => {
      if (e.dump) web[e.dump] = await state(page);
      if (e.screenshot)
        await page.screenshot({ path: path.join(o.out, 'web-' + e.screenshot), clip: { x: 0, y: 0, width: WIDTH, height: HEIGHT } });
      // The last press and release in the script are the drag.
      if (e.touch === 'began') await page.evaluate(() => { Module.mwFrames = null; });
      if (e.touch === 'ended') frames.drag = await page.evaluate(() => Module.mwFrames);
    });

    const soundAfter = await soundOpen(page);
    check(!soundBefore && soundAfter, `the sound device opens at the player's first touch, not before (${soundBefore}, ${soundAfter})`);
    check(web.menu.scene === 'Menu', 'the menu appears');
    check(web.board.scene === 'GamePlay' && web.board.gameType === 8 && web.board.board.cells.length === 8 &&
      web.board.board.cells.every((row) => row.length === 8), 'a tap opens the 8 x 8 board');
    check(web.dropped.score > web.board.score && filledCells(web.dropped) > filledCells(web.board),
      `the drag drops a piece and scores (${web.board.score} -> ${web.dropped.score})`);
    if (desktop) {
      check(JSON.stringify(web.dropped.board) === JSON.stringify(desktop.dropped.board) &&
        web.dropped.score === desktop.dropped.score, 'the board and score match the desktop run');
      for (const shot of script.events.filter((e) => e.screenshot).map((e) => e.screenshot)) {
        const share = differingShare(readPng(path.join(o.out, 'web-' + shot)), readPng(path.join(o.out, shot)));
        check(share <= MAX_DIFFERING_SHARE, `${shot} matches the desktop picture (${(100 * share).toFixed(2)}% differ)`);
      }
    }

    // Hidden, as when the player switches away: the game pauses and saves, and the data
    // reaches IndexedDB; shown again, it goes on.
    const gameTime = () => page.evaluate(() => Module._mirrowen_unscaled_time());
    const pause = () => new Promise((r) => setTimeout(r, 300));
    await setHidden(page, true);
    const hiddenAt = await gameTime();
    await pause();
    check((await gameTime()) === hiddenAt, 'a hidden page pauses the game');
    if (leaderboard) {
      // Going to the background posts the best score; the reply waits in the page for the
      // next frame. An error here would be the browser refusing the cross-origin reply.
      const replies = await page.waitForFunction(() => Module.mwHttp && Module.mwHttp.done.length > 0 && Module.mwHttp.done,
        { timeout: 10000, polling: 50 }).then((h) => h.jsonValue(), () => []);
      check(replies.length > 0 && replies.every((r) => r.status === 200 && r.error === ''),
        `the best score reaches the leaderboard server through fetch (${JSON.stringify(replies).slice(0, 160)})`);
    }
    await setHidden(page, false);
    // A busy machine may take a while to run the next frame: waited for, not slept for.
    const resumed = await page.waitForFunction((at) => Module._mirrowen_unscaled_time() > at,
      { timeout: PAGE_TIMEOUT_MS, polling: 10 }, hiddenAt).then(() => true, () => false);
    check(resumed, 'the page shown again resumes it');
    const syncs = await page.evaluate(() => Module.mwSyncs || 0);
    await setHidden(page, true);
    await waitFor(page, (n) => (Module.mwSyncs || 0) > n && !Module.mwSyncing, 'the data folder to be synced', syncs);
    const reloaded = await load(page, url);
    const menuTap = script.events.find((e) => e.touch === 'began');
    await untilGameTime(page, menuTap.t);
    await page.mouse.click(menuTap.x, HEIGHT - menuTap.y);
    // The restored score counts up to its value; give it a few seconds.
    const expected = JSON.stringify({ cells: web.dropped.board.cells, score: web.dropped.score });
    await page.waitForFunction((want) => {
      const s = JSON.parse(UTF8ToString(Module._mirrowen_state_json()));
      return JSON.stringify({ cells: s.board.cells, score: s.score }) === want;
    }, { timeout: 8000, polling: 100 }, expected).catch(() => {});
    const restored = await state(page);
    check(JSON.stringify(restored.board.cells) === JSON.stringify(web.dropped.board.cells) && restored.score === web.dropped.score,
      `a reload restores the game in progress (score ${restored.score})`);
    await new Promise((r) => setTimeout(r, 2000));  // the picture once the score has counted up
    await page.screenshot({ path: path.join(o.out, 'web-restored.png'), clip: { x: 0, y: 0, width: WIDTH, height: HEIGHT } });

    await httpLimits(page, server.url);
    check(infoAsWarning.length === 0, `the engine's info lines reach the console as info (${infoAsWarning.slice(0, 2).join(' | ')})`);
    await installable(page, o.site);
    await offlineReload(page, url, server, menuTap);
    const second = await twoTabs(browser, page, url, o.out, web.dropped);
    await update(second, url, server, o.raw, o.out);
    await highDensityTouch(browser, url);
    if (leaderboard) await touchRename(browser, url, o.out);
    await shareNotice(browser, url, server.url);
    await serverDown(browser, o.site, o.out);
    await screens(browser, url, o.out);
    nginxChecks(o.out);

    const drag = frames.drag || { count: 0, totalMs: 0, maxMs: 0 };
    console.log(`first frame ${loaded.firstFrameMs.toFixed(0)} ms after navigation (reload ${reloaded.firstFrameMs.toFixed(0)} ms), ` +
      `${(loaded.transferBytes / 1024).toFixed(0)} KiB transferred`);
    console.log(`frames while dragging: ${drag.count}, ${(drag.totalMs / Math.max(1, drag.count)).toFixed(2)} ms average, ` +
      `${drag.maxMs.toFixed(2)} ms longest`);
    console.log(`pictures in ${o.out}`);
  } finally {
    await browser.close();
    server.close();
    if (leaderboard) leaderboard.stop();
  }
  if (failures.length) {
    console.error(`${failures.length} check(s) failed`);
    process.exit(1);
  }
}

main().catch((e) => {
  console.error(e.stack || String(e));
  process.exit(1);
});
