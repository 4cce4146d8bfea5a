// Whole-page measurement of the web build in headless Chromium: time from navigation to the
// first frame over several cold loads (a new browser profile each) on an emulated slow mobile
// link, bytes transferred, and the cost of the frames while a piece is dragged over the 8 x 8
// board. With --old, another build's folder is measured the same way beside it.
//   node web/test/load_bench.mjs --site build-web/site [--old DIR] [--runs N] [--shots DIR]
//                                [--query renderer=software]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { serveSite } from '../serve.mjs';

const args = process.argv.slice(2);
const arg = (name, fallback) => (args.includes('--' + name) ? args[args.indexOf('--' + name) + 1] : fallback);
const site = path.resolve(arg('site', 'build-web/site'));
const runs = Math.max(1, Number(arg('runs', '3')) || 3);
const old = args.includes('--old') ? path.resolve(arg('old', '')) : '';
const shots = args.includes('--shots') ? path.resolve(arg('shots', '')) : '';
// A slow mobile link: 1.6 Mbit/s down, 750 kbit/s up, 150 ms round trip.
const SLOW_LINK = { download: 1.6e6 / 8, upload: 750e3 / 8, latency: 150 };
// When the loading screenshot is taken, in ms after navigation.
const LOADING_SHOT_MS = 2500;
const here = path.dirname(new URL(import.meta.url).pathname);
const prefs = fs.readFileSync(path.join(here, 'returning_player.prefs'), 'utf8');
const play = JSON.parse(fs.readFileSync(path.join(here, 'play.json'), 'utf8')).events;

async function withBrowser(fn) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'mirrowen-bench-'));
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium', headless: true, userDataDir: profile,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader'],
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 540, height: 960 });
    return await fn(page);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function firstFrame(page, url, shot = '') {
  await page.goto(url, { waitUntil: 'load', timeout: 60000 });
  if (shot) {
    const since = await page.evaluate(() => performance.now());
    await new Promise((ok) => setTimeout(ok, Math.max(0, LOADING_SHOT_MS - since)));
    await page.screenshot({ path: shot });
  }
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.mwFirstFrameMs > 0, { timeout: 90000 });
  // A build that fetches files after its first frame (the music): the whole visit too.
  await page.waitForFunction(() => typeof GAME === 'undefined' || !GAME.late || Module.mwLateAssets, { timeout: 90000 });
  return page.evaluate(() => {
    const entries = performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'));
    const sum = (list) => list.reduce((total, e) => total + e.transferSize, 0);
    return { ms: Module.mwFirstFrameMs, bytes: sum(entries.filter((e) => e.responseEnd <= Module.mwFirstFrameMs)), total: sum(entries) };
  });
}

const untilGameTime = (page, t) =>
  page.waitForFunction((at) => Module._mirrowen_unscaled_time() >= at, { timeout: 30000, polling: 10 }, t);

async function dragCost(page, url) {
  await firstFrame(page, url);
  await page.evaluate((text) => {
    FS.writeFile('/data/PlayerPrefs.txt', text);
    Module.mwSyncing = true;
    FS.syncfs(false, () => { Module.mwSynced = true; });
  }, prefs);
  await page.waitForFunction(() => Module.mwSynced);
  await firstFrame(page, url);
  let frames = null;
  for (const e of play.filter((e) => e.touch)) {
    await untilGameTime(page, e.t);
    const x = e.x, y = 960 - e.y;
    if (e.touch === 'began') {
      await page.mouse.move(x, y);
      await page.mouse.down();
      await page.evaluate(() => { Module.mwFrames = null; });
    } else if (e.touch === 'moved') {
      await page.mouse.move(x, y, { steps: 4 });
    } else {
      await page.mouse.move(x, y);
      await page.mouse.up();
      frames = await page.evaluate(() => Module.mwFrames);
    }
  }
  return frames;
}

// Cold loads of one folder on the slow link; the old and the new take turns, so a change in
// the machine's load touches both alike.
async function slowLoads(sites) {
  const results = sites.map(() => []);
  for (let i = 0; i < runs; i++) {
    for (const [k, s] of sites.entries()) {
      const shot = shots && k === 0 && i === 0 ? path.join(shots, 'loading.png') : '';
      results[k].push(await withBrowser(async (page) => {
        await page.emulateNetworkConditions(SLOW_LINK);
        return firstFrame(page, s.url, shot);
      }));
    }
  }
  return results;
}

const servers = [await serveSite(site)].concat(old ? [await serveSite(old)] : []);
const sites = servers.map((s, k) => ({ name: k === 0 ? 'new' : 'old', url: `${s.url}/index.html?seed=7&${arg('query', '')}` }));
if (shots) fs.mkdirSync(shots, { recursive: true });
const loads = await slowLoads(sites);
const drag = await withBrowser((page) => dragCost(page, sites[0].url));
for (const s of servers) s.close();
console.log(`slow link (1.6 Mbit/s, 150 ms round trip), ${runs} cold loads each:`);
for (const [k, s] of sites.entries()) {
  const ms = loads[k].map((l) => l.ms).sort((a, b) => a - b);
  console.log(`  ${s.name} (${k === 0 ? site : old}): first frame median ${(ms[Math.floor(runs / 2)] / 1000).toFixed(1)} s ` +
    `(${(ms[0] / 1000).toFixed(1)}-${(ms[runs - 1] / 1000).toFixed(1)}), ${(loads[k][0].bytes / 1e6).toFixed(2)} MB transferred ` +
    `before it, ${(loads[k][0].total / 1e6).toFixed(2)} MB in all`);
}
console.log(`frames while dragging (new, no throttling): ${drag.count}, ${(drag.totalMs / drag.count).toFixed(2)} ms average, ` +
  `${drag.maxMs.toFixed(2)} ms longest`);
