// A static server for the built web folder on 127.0.0.1 (a free port), compressing with gzip
// when the browser asks for it, as a production host would.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.txt': 'text/plain; charset=utf-8',
};

export function serveSite(root) {
  const files = new Map();
  for (const name of fs.readdirSync(root)) {
    const body = fs.readFileSync(path.join(root, name));
    files.set('/' + name, { body, gzip: zlib.gzipSync(body, { level: 9 }), type: TYPES[path.extname(name)] });
  }
  const server = http.createServer((req, res) => {
    const name = new URL(req.url, 'http://localhost').pathname;
    // Misbehaving replies for the HTTP client's tests: one that never comes, one far too big.
    if (name === '/test/never') return;
    if (name === '/test/large') {
      res.writeHead(200, { 'Content-Type': 'text/plain' });
      res.end('x'.repeat(3 * 1024 * 1024));
      return;
    }
    const f = files.get(name === '/' ? '/index.html' : name);
    if (!f || req.method !== 'GET') {
      res.writeHead(404).end();
      return;
    }
    const gzip = /\bgzip\b/.test(req.headers['accept-encoding'] || '');
    res.writeHead(200, {
      'Content-Type': f.type || 'application/octet-stream', 'Cache-Control': 'no-store',
      ...(gzip ? { 'Content-Encoding': 'gzip' } : {}),
    });
    res.end(gzip ? f.gzip : f.body);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({ url: `http://127.0.0.1:${server.address().port}`, close: () => { server.closeAllConnections(); server.close(); } });
    });
  });
}

// Serves a folder until interrupted: node web/test/serve.mjs build-web/site
if (process.argv[1] && path.resolve(process.argv[1]) === path.resolve(new URL(import.meta.url).pathname)) {
  serveSite(process.argv[2] || 'build-web/site').then((s) => console.log(`serving on ${s.url}`));
}
