// The web build played with the keyboard alone in the system's headless Chromium, at a
// phone's size: the keys reach the page as CDP's Input.dispatchKeyEvent sends them (no touch,
// no mouse). The arrows move the focus over the menu and a dialog and Enter presses; a digit
// takes a tray piece and Enter drops it; the live region says the score after a drop and the
// end of the game; and the browser's prefers-reduced-motion (CDP Emulation.setEmulatedMedia)
// makes less motion the default until the player chooses otherwise in the options.
//
//   node web/test/keys_test.mjs --site build-web/site [--chromium /usr/bin/chromium]
//
// Exits non-zero on a failure.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { serveSite } from '../serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const PHONE = { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const PAGE_TIMEOUT_MS = 30000;
const RETURNING_PLAYER = fs.readFileSync(path.join(here, 'returning_player.prefs'), 'utf8');
const KEYS = {
  ArrowUp: { code: 'ArrowUp', keyCode: 38 },
  ArrowDown: { code: 'ArrowDown', keyCode: 40 },
  ArrowLeft: { code: 'ArrowLeft', keyCode: 37 },
  ArrowRight: { code: 'ArrowRight', keyCode: 39 },
  Enter: { code: 'Enter', keyCode: 13, text: '\r' },
  Escape: { code: 'Escape', keyCode: 27 },
  1: { code: 'Digit1', keyCode: 49, text: '1' },
  2: { code: 'Digit2', keyCode: 50, text: '2' },
  3: { code: 'Digit3', keyCode: 51, text: '3' },
};
const OPPOSITE = { ArrowUp: 'ArrowDown', ArrowDown: 'ArrowUp', ArrowLeft: 'ArrowRight', ArrowRight: 'ArrowLeft' };

function options() {
  const args = process.argv.slice(2);
  const get = (name, fallback) => {
    const i = args.indexOf('--' + name);
    return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
  };
  return { site: path.resolve(get('site', 'build-web/site')), chromium: get('chromium', '/usr/bin/chromium') };
}

const failures = [];
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures.push(what);
}

async function waitFor(page, fn, what, arg) {
  try {
    await page.waitForFunction(fn, { timeout: PAGE_TIMEOUT_MS, polling: 10 }, arg);
  } catch (e) {
    throw new Error(`timed out waiting for ${what}`);
  }
}

async function state(page) {
  return JSON.parse(await page.evaluate(() => UTF8ToString(Module._mirrowen_state_json())));
}

async function gameTime(page) {
  return page.evaluate(() => Module._mirrowen_unscaled_time());
}

// Waits until the game's own clock has run `seconds` more: its frames have seen the keys.
async function settle(page, seconds = 0.1) {
  const until = (await gameTime(page)) + seconds;
  await waitFor(page, (t) => Module._mirrowen_unscaled_time() >= t, `game time ${until}`, until);
}

async function load(page, url) {
  await page.goto(url, { waitUntil: 'load', timeout: PAGE_TIMEOUT_MS });
  await waitFor(page, () => typeof Module !== 'undefined' && Module.mwFirstFrameMs > 0, 'the first frame');
}

// A player past the tutorial, as the main web test starts; reloads the page.
async function returningPlayer(page, url) {
  await page.evaluate((prefs) => {
    for (const name of FS.readdir('/data')) if (name !== '.' && name !== '..') FS.unlink('/data/' + name);
    FS.writeFile('/data/PlayerPrefs.txt', prefs);
    Module.mwSyncing = true;
    Module.mwSynced = false;
    FS.syncfs(false, () => { Module.mwSynced = true; });
  }, RETURNING_PLAYER);
  await waitFor(page, () => Module.mwSynced, 'the returning player\'s settings to be stored');
  await load(page, url);
}

// A page of its own storage, at a phone's size, with a CDP session for the keys.
async function phonePage(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(PHONE);
  page.on('pageerror', (e) => failures.push('page error: ' + e.message));
  const cdp = await page.createCDPSession();
  return { page, cdp, close: () => context.close() };
}

// One key pressed and let go, then a few of the game's frames.
async function press(page, cdp, name) {
  const k = KEYS[name];
  const event = { key: name, code: k.code, windowsVirtualKeyCode: k.keyCode, nativeVirtualKeyCode: k.keyCode };
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', ...event, ...(k.text ? { text: k.text } : {}) });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...event });
  await settle(page);
}

// Moves the focus with the arrows until it stands on `target`: each control's way in each
// direction is learnt as it is tried, and the known ways lead to controls with ways untried.
async function focusOn(page, cdp, target) {
  const ways = new Map();
  let at = (await state(page)).focus;
  if (!at) {
    await press(page, cdp, 'ArrowDown');
    at = (await state(page)).focus;
  }
  for (let presses = 0; presses < 120 && at !== target; presses++) {
    const tried = ways.get(at) || {};
    ways.set(at, tried);
    let step = Object.keys(OPPOSITE).find((d) => !(d in tried));
    if (!step) {
      const route = routeToUntried(ways, at);
      if (!route) break;
      step = route;
    }
    await press(page, cdp, step);
    const now = (await state(page)).focus;
    if (!(step in tried)) tried[step] = now;
    at = now;
  }
  return at === target;
}

// The first arrow of the shortest known way from `from` to a control with an arrow untried.
function routeToUntried(ways, from) {
  const queue = [[from, null]];
  const seen = new Set([from]);
  while (queue.length) {
    const [node, first] = queue.shift();
    const tried = ways.get(node) || {};
    if (node !== from && Object.keys(OPPOSITE).some((d) => !(d in tried))) return first;
    for (const [dir, next] of Object.entries(tried)) {
      if (!next || seen.has(next)) continue;
      seen.add(next);
      queue.push([next, first || dir]);
    }
  }
  return null;
}

async function announced(page) {
  return page.evaluate(() => document.getElementById('announcer').textContent);
}

// Menu to board with the arrows and Enter; a whole game with the digits and Enter; the live
// region after the first drop and at the end; Escape's settings keep the focus in the dialog.
async function keyboardGame(browser, base) {
  const { page, cdp, close } = await phonePage(browser);
  try {
    const url = `${base}/index.html?seed=11`;
    await load(page, url);
    await returningPlayer(page, url);
    await settle(page, 2.5);
    check(await focusOn(page, cdp, 'Button88'), `the arrows reach the 8 x 8 tile (focus ${(await state(page)).focus})`);
    await press(page, cdp, 'Enter');
    await waitFor(page, () => JSON.parse(UTF8ToString(Module._mirrowen_state_json())).tray.length === 3, 'the board with its tray');
    let s = await state(page);
    check(s.scene === 'GamePlay' && s.gameType === 8 && s.focus === '', `Enter on the tile opens the 8 x 8 board, the board keeps the arrows (${s.scene}, ${s.gameType}, "${s.focus}")`);

    await press(page, cdp, '1');
    await press(page, cdp, 'Enter');
    await settle(page, 0.5);
    s = await state(page);
    await waitFor(page, (n) => document.getElementById('announcer').textContent.endsWith('Score ' + n), 'the live region', s.score);
    check(s.score > 0 && /^(\d+ lines? cleared\. )?Score \d+$/.test(await announced(page)),
      `a drop from the keys scores and the live region says so ("${await announced(page)}", score ${s.score})`);

    await press(page, cdp, 'Escape');
    await settle(page, 0.6);
    await press(page, cdp, 'ArrowDown');
    s = await state(page);
    check(s.flags.idPopup === 1 && /^Button/.test(s.focus), `Escape opens the settings and the arrows focus one of its buttons ("${s.focus}")`);
    await press(page, cdp, 'Escape');
    await settle(page, 0.6);
    s = await state(page);
    check(s.flags.idPopup === 0, `the next Escape closes them (dialog ${s.flags.idPopup}, focus "${s.focus}")`);

    let drops = 1;
    const dialogs = new Set();
    for (let k = 0; k < 1500 && !s.flags.isGameOver; k++) {
      // A prompt over the board (the rate prompt, an ad) is closed as a keyboard player would.
      if (s.flags.idPopup !== 0) {
        dialogs.add(s.flags.idPopup);
        await press(page, cdp, 'Escape');
        await settle(page, 0.5);
      }
      const before = s.score;
      await press(page, cdp, String(1 + (k % 3)));
      // Moved down a varying number of rows from where it would first fit: always putting
      // pieces at the first fit keeps clearing lines, and a game can go on for hundreds of drops.
      for (let m = 0; m < (k * 5) % 7; m++) await press(page, cdp, 'ArrowDown');
      await press(page, cdp, 'Enter');
      s = await state(page);
      if (s.score > before) drops++;
    }
    check(s.flags.isGameOver && drops > 5, `a whole game is played with the keys (${drops} drops, score ${s.score}; ` +
      `closed on the way: ${[...dialogs].join(', ') || 'none'})`);
    // The continue offer comes first while a rewarded video is ready: Escape declines it.
    if (s.flags.idPopup === 7) await press(page, cdp, 'Escape');
    await waitFor(page, () => document.getElementById('announcer').textContent.startsWith('Game over'), 'the end to be spoken')
      .catch(() => {});
    const end = await announced(page);
    check(end === `Game over. Score ${s.score}, best ${Math.max(s.score, s.bestScore)}`, `the live region says the end ("${end}")`);
  } finally {
    await close();
  }
}

async function reducedMotion(page) {
  return (await state(page)).options.reducedMotion;
}

// Less motion follows the browser's wish until the player turns it in the options, and the
// choice outlives a reload.
async function motionPreference(browser, base) {
  const url = `${base}/index.html?seed=12`;
  for (const wish of ['no-preference', 'reduce']) {
    const { page, cdp, close } = await phonePage(browser);
    try {
      await cdp.send('Emulation.setEmulatedMedia', { features: [{ name: 'prefers-reduced-motion', value: wish }] });
      await load(page, url);
      await returningPlayer(page, url);
      await settle(page, 2.5);
      check((await reducedMotion(page)) === (wish === 'reduce'), `with prefers-reduced-motion: ${wish}, less motion is ${wish === 'reduce' ? 'on' : 'off'} by default`);
      if (wish !== 'reduce') continue;
      const steps = [['ButtonSetting', 1], ['ButtonOptions', 20]];
      for (const [button, dialog] of steps) {
        const reached = await focusOn(page, cdp, button);
        await press(page, cdp, 'Enter');
        await settle(page, 0.6);
        check(reached && (await state(page)).flags.idPopup === dialog, `the arrows and Enter open ${button}'s dialog`);
      }
      check(await focusOn(page, cdp, 'ButtonMotion'), 'the arrows reach the less-motion switch');
      await press(page, cdp, 'Enter');
      await settle(page, 0.3);
      const turned = await reducedMotion(page);
      await page.evaluate(() => new Promise((resolve) => FS.syncfs(false, resolve)));
      await load(page, url);
      await settle(page, 2.5);
      check(turned === false && (await reducedMotion(page)) === false, 'the player\'s choice (off) wins over the browser\'s wish, after a reload too');
    } finally {
      await close();
    }
  }
}

async function main() {
  const o = options();
  const server = await serveSite(o.site, {});
  const browser = await puppeteer.launch({
    executablePath: o.chromium,
    headless: true,
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required', '--enable-unsafe-swiftshader', '--use-angle=swiftshader'],
  });
  try {
    await keyboardGame(browser, server.url);
    await motionPreference(browser, server.url);
  } catch (e) {
    failures.push(e.message);
    console.log('FAIL ' + e.message);
  } finally {
    await browser.close();
    server.close();
  }
  if (failures.length) {
    console.log(`${failures.length} failure(s)`);
    process.exit(1);
  }
  console.log('all keyboard page checks passed');
}

main();
