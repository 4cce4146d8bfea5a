// Replays in the web build, played by touch on a phone-sized page in the system's headless
// Chromium and held against the desktop build's headless runs:
// - a short game of each type, dragged by touch, replays on the desktop from the replay the
//   browser stored in IndexedDB to the same state at every drop;
// - a link that carries one of those replays opens it on a new phone, is watched to its end
//   (at 4x, by the bar's speed button) through the same states, and the bar's save shares
//   that same link; a damaged link, and a picked file that is no replay, say so and the game
//   goes on; a link that asks for a file opens the file the player picks;
// - the daily challenge on a pinned clock deals the desktop's first tray, and the same touches
//   give the desktop's states.
//
//   node web/test/replay_test.mjs --site build-web/site --desktop build-asan/mirrowen --out DIR
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { serveSite } from '../serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '..', '..');
// A phone: 390 x 844 CSS pixels at three device pixels each, with touch.
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const PAGE_TIMEOUT_MS = 30000;
const TYPES = [8, 9, 10, 11];
const DRAGS = 14;
// The fewest drops a game must have made for its comparison to mean something.
const MIN_DROPS = 4;
// A player past the tutorial who has seen both tips: each board opens into play.
const PREFS = 'BlockTarnelblock_tarnel_help : 4 : System.Int32 ; BlockTarnelblock_tip_time : True : System.Boolean ; ' +
  'BlockTarnelblock_tip_boomb : True : System.Boolean';
// The daily game's test day, 2027-01-06, at noon UTC.
const DAILY_DAY = '2027-01-06';
const DAILY_NOW = 1799236800;
// The board has opened this long before the first touch (the desktop run starts on it).
const DAILY_OPENING_S = 3;
// Canvas points (720 wide, origin bottom-left, the layout centred) of the menu's Daily tile
// and of the playback bar's buttons (the bar sits on the screen's bottom edge).
const DAILY_TILE = { x: 595, y: 860 };
const BAR_Y = 60;
const SPEED_X = 360 - 205;
const SAVE_X = 360 + 215;

function options() {
  const args = process.argv.slice(2);
  const get = (name, fallback) => {
    const i = args.indexOf('--' + name);
    return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
  };
  return {
    site: path.resolve(get('site', 'build-web/site')),
    desktop: path.resolve(get('desktop', 'build-asan/mirrowen')),
    out: path.resolve(get('out', fs.mkdtempSync(path.join(os.tmpdir(), 'mirrowen-replay-')))),
    chromium: get('chromium', '/usr/bin/chromium'),
    // "daily" runs the daily part alone (while working on it).
    part: get('part', 'all'),
  };
}

const failures = [];
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures.push(what);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function waitFor(page, fn, what, arg) {
  try {
    await page.waitForFunction(fn, { timeout: PAGE_TIMEOUT_MS, polling: 20 }, arg);
  } catch (e) {
    throw new Error(`timed out waiting for ${what}`);
  }
}

const gameTime = (page) => page.evaluate(() => Module._mirrowen_unscaled_time());
async function untilGameTime(page, t) {
  await waitFor(page, (at) => Module._mirrowen_unscaled_time() >= at, `game time ${t} s`, t);
}
async function state(page) {
  return JSON.parse(await page.evaluate(() => UTF8ToString(Module._mirrowen_state_json())));
}

// CSS pixels of the phone for a canvas point: 720 canvas points span the width, the layout
// is centred on the screen's height.
function at(p) {
  const s = PHONE.width / 720;
  return [p.x * s, PHONE.height / 2 - (p.y - 640) * s];
}
// A canvas point on the bottom edge's bar.
function onBar(x) {
  const s = PHONE.width / 720;
  return [x * s, PHONE.height - BAR_Y * s];
}

// The rules' part of a state: what a replay decides. `clock` false leaves the clock's
// seconds out (they run on after a game's last decision).
function rules(s, clock = true) {
  const items = JSON.parse(JSON.stringify(s.items || {}));
  if (!clock && items.clock) delete items.clock.seconds;
  return JSON.stringify({ scene: s.scene, gameType: s.gameType, score: s.score, flags: s.flags, tray: s.tray,
    countStep: s.countStep, ratioShowRocket: s.ratioShowRocket, items, cells: s.board.cells, daily: s.daily });
}

// A page of its own storage (its own IndexedDB), as on another phone. `env` is put into the
// game's environment before it starts (the game reads its settings' overrides there).
async function phonePage(browser, env = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(PHONE);
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  if (Object.keys(env).length)
    await page.evaluateOnNewDocument((vars) => {
      let module;
      Object.defineProperty(window, 'Module', { configurable: true, get: () => module, set: (m) => {
        module = m;
        if (m && Array.isArray(m.preRun)) m.preRun.push(() => Object.assign(ENV, vars));
      } });
    }, env);
  return { page, context, close: () => context.close() };
}

async function load(page, url) {
  await page.goto(url, { waitUntil: 'load', timeout: PAGE_TIMEOUT_MS });
  await waitFor(page, () => typeof Module !== 'undefined' && Module.mwFirstFrameMs > 0, 'the first frame');
}

// The returning player's settings alone in the data folder, then the page again; the drops
// made from then on are traced.
async function returningPlayer(page, url) {
  await page.evaluate((prefs) => {
    for (const name of FS.readdir('/data')) if (name !== '.' && name !== '..') FS.unlink('/data/' + name);
    FS.writeFile('/data/PlayerPrefs.txt', prefs);
    Module.mwSyncing = true;
    Module.mwSynced = false;
    FS.syncfs(false, () => { Module.mwSynced = true; });
  }, PREFS);
  await waitFor(page, () => Module.mwSynced, 'the settings to be stored');
  await load(page, url);
  await page.evaluate(() => Module.ccall('mirrowen_trace_drops', null, ['string', 'string'],
    ['/cache/made.jsonl', '/cache/watched.jsonl']));
}

async function traced(page, name) {
  const text = await page.evaluate((n) => {
    try {
      return FS.readFile('/cache/' + n, { encoding: 'utf8' });
    } catch (e) {
      return '';
    }
  }, name);
  return text.split('\n').filter((l) => l.trim()).map((l) => JSON.parse(l));
}

// A finger on the touch screen: down at `from`, along to `to` in steps, held there, up. Each
// hold lasts some frames and some time on the game's clock, so that one frame never takes the
// press and the first move, or the last move and the release, together (a frame sees only the
// last of them: a release with the last move would put the piece down a step short); after the release the drop, its clearing
// and the tray's refill run their course before the next press (a press on a piece still
// flying into its slot would hit or miss it by a frame). Returns the game times of the press,
// the last move and the release.
const DRAG_STEPS = 10;
const HOLD_S = 0.15;
const SETTLE_S = 1;
const finger = (p) => ({ x: p[0], y: p[1] });
// The CSS pixel the game gets for a touch at `css` on a canvas `size` CSS pixels long: the
// browser's touch comes in whole pixels, the SDL port turns it into a float fraction of the
// canvas and back into a pixel, cut down, so a few pixels arrive as the one before.
const arrives = (css, size) => Math.trunc(Math.fround(Math.fround(Math.trunc(css) / size) * Math.fround(size)));
const point = (from, to, k) => [from[0] + (to[0] - from[0]) * k / DRAG_STEPS, from[1] + (to[1] - from[1]) * k / DRAG_STEPS];
const HOLD_FRAMES = 3;
const frames = (page) => page.evaluate(() => (Module.mwFrames ? Module.mwFrames.count : 0));
async function hold(page, t) {
  const n = await frames(page);
  await waitFor(page, (want) => (Module.mwFrames ? Module.mwFrames.count : 0) >= want, 'frames', n + HOLD_FRAMES);
  await untilGameTime(page, t + HOLD_S);
}
async function drag(page, cdp, from, to) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [finger(from)] });
  const began = await gameTime(page);
  await hold(page, began);
  for (let k = 1; k <= DRAG_STEPS; k++) {
    const p = point(from, to, k);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [finger(p)] });
    await sleep(20);
  }
  const moved = await gameTime(page);
  await hold(page, moved);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  const ended = await gameTime(page);
  await untilGameTime(page, ended + SETTLE_S);
  return { began, moved, ended };
}
async function tap(cdp, p) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p[0], y: p[1] }] });
  await sleep(60);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await sleep(250);
}

// The k-th drag: from a tray slot (CSS pixels) to a point that carries the piece, held above
// the finger, somewhere over the board. Blind, as the window test's: a piece that does not fit
// goes back to the tray, and the replay holds only what the game took.
const TRAY_Y = 640;
const SLOTS = [75, 195, 315];
function dragOf(k) {
  return [[SLOTS[k % 3], TRAY_Y], [30 + (k * 131) % 330, 400 + (k * 71) % 290]];
}

// The browser's data folder as IndexedDB holds it: the settings file's text.
async function storedPrefs(page) {
  return page.evaluate(async () => {
    const names = (await indexedDB.databases()).map((d) => d.name);
    for (const name of names) {
      const db = await new Promise((ok, fail) => {
        const r = indexedDB.open(name);
        r.onsuccess = () => ok(r.result);
        r.onerror = () => fail(r.error);
      });
      if (!db.objectStoreNames.contains('FILE_DATA')) continue;
      const file = await new Promise((ok) => {
        const g = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/data/PlayerPrefs.txt');
        g.onsuccess = () => ok(g.result);
        g.onerror = () => ok(null);
      });
      db.close();
      if (file && file.contents) return new TextDecoder().decode(file.contents);
    }
    return '';
  });
}

// The replay of the game in progress, kept beside the saved game under the game's key + "_replay".
function storedReplay(prefs) {
  for (const entry of prefs.split(' ; ')) {
    const [key, value] = entry.split(' : ');
    if (key && key.endsWith('_replay') && value) return Buffer.from(value, 'base64');
  }
  return null;
}

// What the page hides saves and stores (as when the player switches away).
async function hideAndStore(page) {
  const syncs = await page.evaluate(() => Module.mwSyncs || 0);
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await waitFor(page, (n) => (Module.mwSyncs || 0) > n && !Module.mwSyncing, 'the data folder to be stored', syncs);
}

function desktop(o, args, name) {
  const dir = path.join(o.out, name);
  fs.mkdirSync(dir, { recursive: true });
  const r = spawnSync(o.desktop, ['--headless', '--assets', path.join(repo, 'assets'), '--data-dir', path.join(dir, 'data'),
    '--cache-dir', path.join(dir, 'cache'), ...args], {
    cwd: dir, encoding: 'utf8', timeout: 300000, env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' },
  });
  fs.writeFileSync(path.join(dir, 'log.txt'), (r.stdout || '') + (r.stderr || ''));
  return { status: r.status, stderr: r.stderr || '', dir };
}

// The desktop's headless playback of a replay file: its outcome and its states.
function desktopReplay(o, file, name) {
  const dump = path.join(o.out, name + '.json');
  const r = desktop(o, ['--replay', file, '--dump', dump], name);
  if (!fs.existsSync(dump)) throw new Error(`the desktop wrote no dump for ${file} (${r.status}): ${r.stderr.slice(-400)}`);
  return { status: r.status, ...JSON.parse(fs.readFileSync(dump, 'utf8')) };
}

// Where two lists of states part (-1 when they agree throughout and are as long).
function firstDifference(a, b, clock = true) {
  for (let i = 0; i < Math.max(a.length, b.length); i++)
    if (!a[i] || !b[i] || rules(a[i], clock) !== rules(b[i], clock)) return i;
  return -1;
}
// Where the states of drop i part, with a little on either side.
function describe(a, b, i) {
  if (i < 0) return '';
  const x = a[i] ? rules(a[i]) : 'none', y = b[i] ? rules(b[i]) : 'none';
  let k = 0;
  while (k < x.length && x[k] === y[k]) k++;
  const around = (t) => t.slice(Math.max(0, k - 60), k + 60);
  return ` first at drop ${i + 1}: ...${around(x)}... | ...${around(y)}...`;
}

// A short game of `type` dragged by touch; the replay the browser stored plays on the desktop
// to the browser's state at every drop.
async function playType(browser, o, base, type) {
  const { page, close } = await phonePage(browser);
  try {
    const url = `${base}/index.html?seed=${300 + type}&type=${type}`;
    await load(page, url);
    await returningPlayer(page, url);
    await untilGameTime(page, 3);
    const cdp = await page.createCDPSession();
    for (let k = 0; k < DRAGS; k++) await drag(page, cdp, ...dragOf(k + type));
    await sleep(1000);
    await hideAndStore(page);
    const made = await traced(page, 'made.jsonl');
    const bytes = storedReplay(await storedPrefs(page));
    check(made.length >= MIN_DROPS && bytes !== null && page.errors.length === 0,
      `type ${type}: ${made.length} drops made by touch, the replay stored in IndexedDB (${bytes ? bytes.length : 0} bytes)` +
      `${page.errors.length ? '; page errors: ' + page.errors.join(' | ') : ''}`);
    if (!bytes) return null;
    const file = path.join(o.out, `browser-${type}.mwr`);
    fs.writeFileSync(file, bytes);
    const again = desktopReplay(o, file, `desktop-${type}`);
    const differ = firstDifference(made, again.replay.drops);
    check(again.status === 0 && again.replay.ok && differ < 0,
      `type ${type}: the desktop plays the browser's replay to the same state at each of its ${again.replay.drops.length} drops ` +
      `(exit ${again.status}, ${again.replay.reason || 'score ' + again.replay.score})${describe(made, again.replay.drops, differ)}`);
    return { type, bytes, file, desktop: again };
  } finally {
    await close();
  }
}

function linkOf(bytes) {
  return 'replay=' + bytes.toString('base64').replace(/=+$/, '').replace(/\+/g, '-').replace(/\//g, '_');
}

// The replay opened from a link on a new phone, watched to its end at 4x: the same states as
// the desktop's playback at each drop and at the end; the bar's save shares that link.
async function watchLink(browser, o, base, game) {
  const { page, context, close } = await phonePage(browser);
  try {
    await context.overridePermissions(base, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    // A phone that never played: the link alone opens the game.
    const link = `${base}/index.html#${linkOf(game.bytes)}`;
    await load(page, link);
    await page.evaluate(() => Module.ccall('mirrowen_trace_drops', null, ['string', 'string'], ['/cache/made.jsonl', '/cache/watched.jsonl']));
    const opened = await state(page);
    const cdp = await page.createCDPSession();
    await untilGameTime(page, (await gameTime(page)) + 1);
    await tap(cdp, onBar(SPEED_X));
    await tap(cdp, onBar(SPEED_X));
    const want = game.desktop.replay.drops;
    await waitFor(page, (n) => {
      try {
        return FS.readFile('/cache/watched.jsonl', { encoding: 'utf8' }).split('\n').filter((l) => l).length >= n;
      } catch (e) {
        return false;
      }
    }, 'the watched game\'s last drop', want.length);
    await untilGameTime(page, (await gameTime(page)) + 2);
    const watched = await traced(page, 'watched.jsonl');
    const end = await state(page);
    const differ = firstDifference(watched, want);
    check(opened.scene === 'GamePlay' && differ < 0 && rules(end, false) === rules(game.desktop.final, false),
      `the link opens the type-${game.type} replay at 390 x 844 and it is watched to its end with the desktop's state ` +
      `at each of its ${want.length} drops and at the end (score ${end.score})${describe(watched, want, differ)}`);
    check((await traced(page, 'made.jsonl')).length === 0, 'watching made no drops of its own');
    fs.mkdirSync(o.out, { recursive: true });
    await page.screenshot({ path: path.join(o.out, 'web-replay-link.png') });
    await tap(cdp, onBar(SAVE_X));
    const shared = await page.waitForFunction(async () => {
      const text = await navigator.clipboard.readText().catch(() => '');
      return text.includes('#replay=') && text;
    }, { timeout: 10000, polling: 100 }).then((h) => h.jsonValue(), () => '');
    check(shared === link, `the bar's save shares the replay's link (${shared.length} characters, ${link.length} opened)`);
    check(page.errors.length === 0, `no page error while watching (${page.errors.join(' | ')})`);
  } finally {
    await close();
  }
}

// The page's replay layer: shown, and its text.
async function replayLayer(page) {
  return page.evaluate(() => ({ shown: !document.getElementById('replay').hidden, text: document.getElementById('replay-text').textContent }));
}

// A link whose replay is damaged says so and the game goes on at its menu; a link that asks
// for a file takes the file the player picks, and a picked file that is no replay says so.
async function badLinksAndFiles(browser, o, base, game) {
  const cases = [
    { what: 'a link with one character changed', hash: (() => {
      const l = linkOf(game.bytes);
      const i = Math.floor(l.length / 2);
      return l.slice(0, i) + (l[i] === 'A' ? 'B' : 'A') + l.slice(i + 1);
    })(), says: /can't be opened: .*checksum/ },
    { what: 'a link cut short', hash: linkOf(game.bytes).slice(0, 'replay='.length + 40), says: /can't be opened: .*damaged/ },
    { what: 'a link that is not base64url', hash: 'replay=%3Cscript%3E', says: /can't be opened: .*base64url/ },
  ];
  for (const c of cases) {
    const { page, close } = await phonePage(browser);
    try {
      await load(page, `${base}/index.html#${c.hash}`);
      await untilGameTime(page, 1);
      const layer = await replayLayer(page);
      const s = await state(page);
      check(layer.shown && c.says.test(layer.text) && s.scene === 'Menu' && page.errors.length === 0,
        `${c.what}: the page says "${layer.text}" and the game is at its menu (${s.scene})`);
      if (c === cases[0]) await page.screenshot({ path: path.join(o.out, 'web-replay-damaged.png') });
    } finally {
      await close();
    }
  }
  const { page, close } = await phonePage(browser);
  try {
    await load(page, `${base}/index.html#replay=file`);
    const asked = await replayLayer(page);
    const input = await page.$('#replay-file');
    const junk = path.join(o.out, 'not-a-replay.mwr');
    fs.writeFileSync(junk, 'MWRP but nothing else');
    await input.uploadFile(junk);
    await waitFor(page, () => /can't be watched/.test(document.getElementById('replay-text').textContent), 'the refusal of the file');
    const refused = await replayLayer(page);
    check(asked.shown && /file/.test(asked.text) && refused.shown && (await state(page)).scene === 'Menu',
      `a link that asks for a file says so ("${asked.text}"), and a file that is no replay is refused ("${refused.text}")`);
    await page.evaluate(() => Module.ccall('mirrowen_trace_drops', null, ['string', 'string'], ['', '/cache/watched.jsonl']));
    await input.uploadFile(game.file);
    await waitFor(page, () => document.getElementById('replay').hidden, 'the layer to go once the file is taken');
    await waitFor(page, () => JSON.parse(UTF8ToString(Module._mirrowen_state_json())).scene === 'GamePlay', 'the board');
    await waitFor(page, () => {
      try {
        return FS.readFile('/cache/watched.jsonl', { encoding: 'utf8' }).length > 0;
      } catch (e) {
        return false;
      }
    }, 'a drop of the picked replay');
    const first = (await traced(page, 'watched.jsonl'))[0];
    check(rules(first) === rules(game.desktop.replay.drops[0]) && page.errors.length === 0,
      'the picked file is watched: its first drop is the desktop\'s');
  } finally {
    await close();
  }
}

// The daily challenge on the same pinned clock: the browser's Daily tile deals the first tray
// of the desktop's --daily run, and the same touches give the same state at each drop.
async function daily(browser, o, base) {
  const { page, close } = await phonePage(browser, { MIRROWEN_DAILY_NOW: String(DAILY_NOW) });
  try {
    const url = `${base}/index.html?seed=5`;
    await load(page, url);
    await returningPlayer(page, url);
    await untilGameTime(page, 3);
    const cdp = await page.createCDPSession();
    await tap(cdp, at(DAILY_TILE));
    await waitFor(page, () => JSON.parse(UTF8ToString(Module._mirrowen_state_json())).scene === 'GamePlay', 'the daily board');
    await untilGameTime(page, (await gameTime(page)) + DAILY_OPENING_S);
    const opened = await state(page);
    const start = await gameTime(page);
    // The same drags for the desktop: its script in device pixels, y from the bottom, at the
    // game times the browser's touches came.
    const events = [{ t: DAILY_OPENING_S, dump: 'first' }];
    const px = (p) => ({ x: arrives(p[0], PHONE.width) * PHONE.deviceScaleFactor,
      y: (PHONE.height - arrives(p[1], PHONE.height)) * PHONE.deviceScaleFactor });
    const on = (t) => DAILY_OPENING_S + t - start;
    for (let k = 0; k < DRAGS; k++) {
      const [from, to] = dragOf(k);
      const t = await drag(page, cdp, from, to);
      events.push({ t: on(t.began), touch: 'began', ...px(from) });
      for (let s = 1; s <= DRAG_STEPS; s++)
        events.push({ t: on(t.began + HOLD_S + (t.moved - t.began - HOLD_S) * s / DRAG_STEPS), touch: 'moved', ...px(point(from, to, s)) });
      events.push({ t: on(t.ended), touch: 'ended', ...px(to) });
    }
    const made = await traced(page, 'made.jsonl');
    fs.writeFileSync(path.join(o.out, 'browser-daily.jsonl'), made.map((m) => JSON.stringify(m)).join('\n') + '\n');
    const dir = path.join(o.out, 'desktop-daily');
    fs.mkdirSync(path.join(dir, 'data'), { recursive: true });
    fs.writeFileSync(path.join(dir, 'data', 'PlayerPrefs.txt'), PREFS);
    const script = path.join(o.out, 'daily-script.json');
    const last = events[events.length - 1].t;
    fs.writeFileSync(script, JSON.stringify({ frame: 1 / 60, duration: last + 2, events }));
    const trace = path.join(dir, 'made.jsonl');
    fs.rmSync(trace, { force: true });  // the setting appends
    const dump = path.join(o.out, 'desktop-daily.json');
    const r = desktop(o, ['--daily', DAILY_DAY, '--set', `daily_now=${DAILY_NOW}`, '--size',
      `${PHONE.width * PHONE.deviceScaleFactor}x${PHONE.height * PHONE.deviceScaleFactor}`, '--set', `replay_trace=${trace}`,
      '--script', script, '--dump', dump], 'desktop-daily');
    const marks = r.status === 0 ? JSON.parse(fs.readFileSync(dump, 'utf8')).marks : [];
    const first = (marks.find((m) => m.label === 'first') || {}).state;
    check(!!first && opened.daily && opened.daily.date === DAILY_DAY && first.daily && first.daily.date === DAILY_DAY &&
      JSON.stringify(opened.tray) === JSON.stringify(first.tray) && opened.gameType === first.gameType,
      `the Daily tile opens ${DAILY_DAY}'s type-${opened.gameType} game with the desktop's first tray ` +
      `(${JSON.stringify(opened.tray.map((b) => b.id))} / ${first ? JSON.stringify(first.tray.map((b) => b.id)) : 'no run: ' + r.stderr.slice(-200)})`);
    const desktopMade = fs.existsSync(trace) ? fs.readFileSync(trace, 'utf8').split('\n').filter((l) => l).map((l) => JSON.parse(l)) : [];
    const differ = firstDifference(made, desktopMade, false);
    check(made.length >= MIN_DROPS && differ < 0,
      `the same touches make the same ${made.length} drops of the daily game in both${describe(made, desktopMade, differ)}`);
  } finally {
    await close();
  }
}

async function main() {
  const o = options();
  fs.mkdirSync(o.out, { recursive: true });
  const server = await serveSite(o.site);
  const browser = await puppeteer.launch({
    executablePath: o.chromium,
    headless: true,
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required', '--enable-unsafe-swiftshader', '--use-angle=swiftshader'],
  });
  try {
    const games = [];
    for (const type of o.part === 'all' ? TYPES : []) {
      const g = await playType(browser, o, server.url, type);
      if (g) games.push(g);
    }
    // The game with the most drops is the one shared.
    const shared = games.sort((a, b) => b.desktop.replay.drops.length - a.desktop.replay.drops.length)[0];
    if (shared) {
      await watchLink(browser, o, server.url, shared);
      await badLinksAndFiles(browser, o, server.url, shared);
    }
    await daily(browser, o, server.url);
    console.log(`pictures in ${o.out}`);
  } finally {
    await browser.close();
    server.close();
  }
  if (failures.length) {
    console.error(`${failures.length} replay check(s) failed`);
    process.exit(1);
  }
}

main().catch((e) => {
  console.error(e.stack || String(e));
  process.exit(1);
});
