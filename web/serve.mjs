// Serves a built web folder as a production host should (tools/web_serve.sh runs it; the web
// test and the load benchmark use it too):
// - the pre-compressed copy (.br, then .gz) when the browser takes it, else gzip made here once;
// - hashed files (name.<10 hex>.ext) kept by browsers for a year, everything else revalidated
//   on every load (the page, the service worker, config.json);
// - /leaderboard/ passed on to the leaderboard server, so the page's default config reaches it.
//   node web/serve.mjs SITE_DIR [--host H] [--port P] [--leaderboard http://127.0.0.1:8731]
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.txt': 'text/plain; charset=utf-8', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.ogg': 'audio/ogg',
};
const HASHED = /\.[0-9a-f]{10}\.[a-z]+$/;
const LONG_CACHE = 'public, max-age=31536000, immutable';
const REVALIDATE = 'no-cache';
const PROXIED = '/leaderboard/';

function readable(file) {
  try {
    return fs.statSync(file).isFile();
  } catch (e) {
    return false;
  }
}

// The body to send for a file and its encoding.
function encoded(file, accepts, made) {
  if (/\bbr\b/.test(accepts) && readable(file + '.br')) return { body: fs.readFileSync(file + '.br'), encoding: 'br' };
  if (/\bgzip\b/.test(accepts) && readable(file + '.gz')) return { body: fs.readFileSync(file + '.gz'), encoding: 'gzip' };
  if (!/\bgzip\b/.test(accepts) || path.extname(file) === '.png') return { body: fs.readFileSync(file), encoding: null };
  const stat = fs.statSync(file);
  const key = `${file}:${stat.mtimeMs}:${stat.size}`;
  if (!made.has(key)) made.set(key, zlib.gzipSync(fs.readFileSync(file), { level: 9 }));
  return { body: made.get(key), encoding: 'gzip' };
}

function proxy(req, res, target) {
  const url = new URL(req.url.slice(PROXIED.length - 1), target);
  const out = http.request(url, { method: req.method, headers: { ...req.headers, host: url.host } }, (reply) => {
    res.writeHead(reply.statusCode, reply.headers);
    reply.pipe(res);
  });
  out.on('error', () => {
    if (!res.headersSent) res.writeHead(502, { 'Content-Type': 'text/plain' });
    res.end('leaderboard server not reachable');
  });
  req.pipe(out);
}

// Resolves to {url, close, setRoot, setOffline}. `extra(req, res)` may answer a request first
// (returns true when it did). setOffline(true) drops every connection, as a lost network does.
export function serveSite(root, { host = '127.0.0.1', port = 0, leaderboard = '', extra = null } = {}) {
  let siteRoot = path.resolve(root);
  let offline = false;
  const made = new Map();
  const server = http.createServer((req, res) => {
    if (offline) return req.socket.destroy();
    if (extra && extra(req, res)) return;
    const name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    if (leaderboard && name.startsWith(PROXIED)) return proxy(req, res, leaderboard);
    const file = path.join(siteRoot, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(siteRoot + path.sep) || !readable(file) || !['GET', 'HEAD'].includes(req.method)) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    const { body, encoding } = encoded(file, req.headers['accept-encoding'] || '', made);
    res.writeHead(200, {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': HASHED.test(file) ? LONG_CACHE : REVALIDATE,
      'Content-Length': body.length, Vary: 'Accept-Encoding',
      ...(encoding ? { 'Content-Encoding': encoding } : {}),
    });
    res.end(req.method === 'HEAD' ? undefined : body);
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(port, host, () => {
      const where = host.includes(':') ? `[${host}]` : host;
      resolve({
        url: `http://${where}:${server.address().port}`,
        setRoot: (dir) => { siteRoot = path.resolve(dir); },
        setOffline: (value) => {
          offline = value;
          if (value) server.closeAllConnections();
        },
        close: () => { server.closeAllConnections(); server.close(); },
      });
    });
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === path.resolve(new URL(import.meta.url).pathname)) {
  const args = process.argv.slice(2);
  const get = (name, fallback) => (args.includes('--' + name) ? args[args.indexOf('--' + name) + 1] : fallback);
  const site = args[0] && !args[0].startsWith('--') ? args[0] : 'build-web/site';
  serveSite(site, { host: get('host', '127.0.0.1'), port: Number(get('port', '8000')), leaderboard: get('leaderboard', '') })
    .then((s) => console.log(`serving ${site} on ${s.url}/`), (e) => {
      console.error(`cannot serve: ${e.message}`);
      process.exit(1);
    });
}
