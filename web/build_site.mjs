// Makes the site from the unversioned build (tools/web_build.sh's build-web/raw):
//   node web/build_site.mjs RAW_DIR OUT_DIR
// The game's files, icons and manifest get their content's hash in their names, so a browser
// can keep them for ever and never pairs a file of one build with another's. index.html names
// this build's files and its version; the service worker (sw.js) caches exactly that set.
// Every text-like file gets .br and .gz copies beside it for hosts that serve them.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const HASH_CHARS = 10;
const HASHED = ['mirrowen.js', 'mirrowen.wasm', 'mirrowen.data', 'icon-192.png', 'icon-512.png', 'icon-maskable-512.png'];
// Served under their own names: what a host edits (config.json) or what must keep its address.
const PLAIN = ['index.html', 'sw.js', 'config.json', 'library-versions.txt'];
const LATE = 'late';
const COMPRESSED = /\.(html|js|wasm|data|json|webmanifest|txt|ogg)$/;

export function hashedName(name, body) {
  const hash = crypto.createHash('sha256').update(body).digest('hex').slice(0, HASH_CHARS);
  const dot = name.indexOf('.');
  return `${name.slice(0, dot)}.${hash}${name.slice(dot)}`;
}

// Paths under dir, sorted, with '/' between folders.
function lateAssets(dir) {
  if (!fs.existsSync(dir)) return [];
  return fs.readdirSync(dir, { recursive: true }).map((p) => p.split(path.sep).join('/'))
    .filter((p) => fs.statSync(path.join(dir, p)).isFile()).sort();
}

function fill(text, values) {
  return text.replace(/@MW_([A-Z0-9_]+)@/g, (all, key) => {
    if (!(key in values)) throw new Error(`no value for ${all}`);
    return values[key];
  });
}

// compress: false leaves out the .br/.gz copies (a quick site for a test).
export function buildSite(raw, out, { compress = true } = {}) {
  const read = (name) => fs.readFileSync(path.join(raw, name));
  const files = new Map();  // name in the site -> body
  const names = {};
  for (const name of HASHED) {
    const body = read(name);
    names[name] = hashedName(name, body);
    files.set(names[name], body);
  }
  const manifest = fill(read('manifest.webmanifest').toString(), {
    ICON_192: names['icon-192.png'], ICON_512: names['icon-512.png'], ICON_MASKABLE: names['icon-maskable-512.png'],
  });
  names['manifest.webmanifest'] = hashedName('manifest.webmanifest', manifest);
  files.set(names['manifest.webmanifest'], Buffer.from(manifest));

  // What the page loads itself, with the sizes its progress bar counts against, and the
  // files it fetches after the first frame (late/ in the raw folder: the sounds).
  const game = {
    js: names['mirrowen.js'], wasm: names['mirrowen.wasm'], data: names['mirrowen.data'],
    bytes: ['mirrowen.js', 'mirrowen.wasm', 'mirrowen.data'].reduce((sum, n) => sum + files.get(names[n]).length, 0),
    late: null,
  };
  // One file of them all: one request, and the compression finds what their files share
  // (every Ogg file carries its codec's tables).
  const late = lateAssets(path.join(raw, LATE));
  if (late.length) {
    const bodies = late.map((asset) => fs.readFileSync(path.join(raw, LATE, asset)));
    const pack = Buffer.concat(bodies);
    const name = hashedName('mirrowen-late.data', pack);
    files.set(name, pack);
    let start = 0;
    game.late = { url: name, files: late.map((asset, k) => ({ path: `/assets/${asset}`, start, end: (start += bodies[k].length) })) };
  }
  const page = fill(read('index.html').toString(), {
    GAME: JSON.stringify(game), MANIFEST: names['manifest.webmanifest'], ICON_192: names['icon-192.png'],
    VERSION: '@MW_VERSION@',
  });
  // The version is the page's own hash: it changes whenever any file it names changes.
  const version = crypto.createHash('sha256').update(page).digest('hex').slice(0, HASH_CHARS);
  files.set('index.html', Buffer.from(fill(page, { VERSION: version })));
  const cached = ['index.html', 'config.json', ...files.keys()].filter((n, i, all) => all.indexOf(n) === i);
  files.set('sw.js', Buffer.from(fill(read('sw.js').toString(), { VERSION: JSON.stringify(version), FILES: JSON.stringify(cached) })));
  for (const name of PLAIN) if (!files.has(name)) files.set(name, read(name));

  fs.rmSync(out, { recursive: true, force: true });
  fs.mkdirSync(out, { recursive: true });
  for (const [name, body] of files) {
    fs.writeFileSync(path.join(out, name), body);
    if (!compress || !COMPRESSED.test(name)) continue;
    fs.writeFileSync(path.join(out, name + '.gz'), zlib.gzipSync(body, { level: 9 }));
    fs.writeFileSync(path.join(out, name + '.br'), zlib.brotliCompressSync(body, {
      params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: body.length },
    }));
  }
  return { version, files: cached };
}

if (process.argv[1] && path.resolve(process.argv[1]) === path.resolve(new URL(import.meta.url).pathname)) {
  const [raw, out] = process.argv.slice(2);
  if (!raw || !out) {
    console.error('usage: node web/build_site.mjs RAW_DIR OUT_DIR');
    process.exit(2);
  }
  const site = buildSite(raw, out);
  const sizes = { raw: 0, br: 0 };
  for (const name of site.files) {
    const file = path.join(out, name);
    sizes.raw += fs.statSync(file).size;
    sizes.br += fs.statSync(fs.existsSync(file + '.br') ? file + '.br' : file).size;
  }
  console.log(`web build ${site.version} in ${out}: ${(sizes.raw / 1024).toFixed(0)} KiB, ` +
    `${(sizes.br / 1024).toFixed(0)} KiB with brotli`);
}
