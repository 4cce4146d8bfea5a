// Keeps one version of the game for playing without network: the page and the files it names,
// in one cache per version. A new version is cached whole before it takes over, and its page
// is kept only when it names this version, so a start never pairs files of two builds. The
// page of a running game has all it needs in memory; the next start gets the new version.
const VERSION = @MW_VERSION@;
const FILES = @MW_FILES@;
const CACHE = 'mirrowen-' + VERSION;
const PREFIX = 'mirrowen-';

async function cacheVersion() {
  const cache = await caches.open(CACHE);
  for (const name of FILES) {
    // The hashed files may come from the browser's cache; the page and config never do.
    const plain = name === 'index.html' || name === 'config.json';
    const reply = await fetch(name, { cache: plain ? 'no-cache' : 'default' });
    if (!reply.ok) throw new Error(`${name}: ${reply.status}`);
    if (name === 'index.html' && !(await reply.clone().text()).includes(`content="${VERSION}"`))
      throw new Error('the host has a newer page than this worker; the next check gets both');
    await cache.put(name, reply);
  }
}

self.addEventListener('install', (event) => {
  event.waitUntil(cacheVersion().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys()) if (key.startsWith(PREFIX) && key !== CACHE) await caches.delete(key);
    await self.clients.claim();
  })());
});

// The name of a request inside the worker's folder ('' for the folder itself).
function nameOf(request) {
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  return url.pathname.slice(scope.pathname.length);
}

async function fromCache(name, request) {
  const hit = await (await caches.open(CACHE)).match(name);
  return hit || fetch(request);
}

// The host's settings may change without a new version: the network's copy when there is one.
async function config(request) {
  try {
    const reply = await fetch(request, { cache: 'no-cache' });
    if (reply.ok) {
      await (await caches.open(CACHE)).put('config.json', reply.clone());
      return reply;
    }
  } catch (e) {
    // No network: the copy kept below.
  }
  return fromCache('config.json', request);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const name = nameOf(request);
  if (name === null) return;
  if (request.mode === 'navigate' && (name === '' || name === 'index.html')) event.respondWith(fromCache('index.html', request));
  else if (name === 'config.json') event.respondWith(config(request));
  else if (FILES.includes(name)) event.respondWith(fromCache(name, request));
});
