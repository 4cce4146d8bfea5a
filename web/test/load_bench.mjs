// Whole-page measurement of the web build in headless Chromium: time from navigation to the
// first frame over several cold loads (a new browser profile each), bytes transferred, and
// the cost of the frames while a piece is dragged over the 8 x 8 board.
//   node web/test/load_bench.mjs --site build-web/site [--runs N] [--query renderer=software]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { serveSite } from '../serve.mjs';

const args = process.argv.slice(2);
const arg = (name, fallback) => (args.includes('--' + name) ? args[args.indexOf('--' + name) + 1] : fallback);
const site = path.resolve(arg('site', 'build-web/site'));
const runs = Math.max(1, Number(arg('runs', '5')) || 5);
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

async function firstFrame(page, url) {
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.mwFirstFrameMs > 0, { timeout: 30000 });
  return page.evaluate(() => ({
    ms: Module.mwFirstFrameMs,
    bytes: performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))
      .reduce((sum, e) => sum + e.transferSize, 0),
  }));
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

const server = await serveSite(site);
const url = `${server.url}/index.html?seed=7&${arg('query', '')}`;
const loads = [];
for (let i = 0; i < runs; i++) loads.push(await withBrowser((page) => firstFrame(page, url)));
const drag = await withBrowser((page) => dragCost(page, url));
server.close();
const ms = loads.map((l) => l.ms).sort((a, b) => a - b);
console.log(`first frame after navigation, ${runs} cold loads: median ${ms[Math.floor(runs / 2)].toFixed(0)} ms, ` +
  `fastest ${ms[0].toFixed(0)} ms, slowest ${ms[runs - 1].toFixed(0)} ms`);
console.log(`transferred (gzip): ${(loads[0].bytes / 1024).toFixed(0)} KiB`);
console.log(`frames while dragging: ${drag.count}, ${(drag.totalMs / drag.count).toFixed(2)} ms average, ${drag.maxMs.toFixed(2)} ms longest`);
