// The longest tasks of the page's main thread over its first seconds, from a Chromium trace
// without throttling (Lighthouse's mobile run multiplies each by about 4): the page in
// Lighthouse's phone size, the site served as tools/web_serve.sh would.
//   node bench/web_tasks.mjs SITE [SECONDS] [COUNT]      (default 6 s, the 12 longest)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const web = path.join(here, '..', 'web');
const require = createRequire(path.join(web, 'package.json'));
const puppeteer = require('puppeteer-core');
const { serveSite } = await import(path.join(web, 'serve.mjs'));

const [site, seconds = '6', count = '12'] = process.argv.slice(2);
const server = await serveSite(site, {});
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader'],
});
const traceFile = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'mw-trace-')), 'trace.json');
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 412, height: 823, deviceScaleFactor: 1.75, isMobile: true, hasTouch: true });
  await page.tracing.start({ path: traceFile, categories: ['devtools.timeline', 'toplevel'] });
  await page.goto(server.url + '/index.html');
  await new Promise((r) => setTimeout(r, Number(seconds) * 1000));
  await page.tracing.stop();
} finally {
  await browser.close();
  server.close();
}
const events = JSON.parse(fs.readFileSync(traceFile, 'utf8')).traceEvents;
const main = new Set(events.filter((e) => e.name === 'thread_name' && e.args.name === 'CrRendererMain')
  .map((e) => `${e.pid}:${e.tid}`));
const tasks = events.filter((e) => (e.name === 'RunTask' || e.name === 'ThreadControllerImpl::RunTask') && e.ph === 'X' && main.has(`${e.pid}:${e.tid}`));
const start = Math.min(...tasks.map((t) => t.ts));
const longest = tasks.sort((a, b) => b.dur - a.dur).slice(0, Number(count));
console.log(`${tasks.length} tasks; longest (ms at ms after the first):`);
console.log(longest.map((t) => `${(t.dur / 1000).toFixed(1)} @${Math.round((t.ts - start) / 1000)}`).join(', '));
const over = tasks.filter((t) => t.dur > 12000).length;
console.log(`${over} over 12 ms, ${(tasks.reduce((s, t) => s + Math.max(0, t.dur - 12000), 0) / 1000).toFixed(0)} ms past 12 ms in all`);
// The game's own share: its animation frames (the start's steps, then its frames).
const frames = events.filter((e) => e.name === 'FireAnimationFrame' && e.ph === 'X' && main.has(`${e.pid}:${e.tid}`))
  .sort((a, b) => b.dur - a.dur).slice(0, Number(count));
console.log('longest animation frames: ' + frames.map((t) => `${(t.dur / 1000).toFixed(1)} @${Math.round((t.ts - start) / 1000)}`).join(', '));
