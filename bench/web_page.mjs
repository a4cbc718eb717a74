// The browser page's download size and start time, in headless Chromium on 127.0.0.1.
//
//   node bench/web_page.mjs [--page build-web] [--runs 5] [--against OTHER_PAGE_FOLDER]
//
// Prints each file's size raw and gzip-compressed (what a server sending gzip transfers),
// then, over --runs fresh browser profiles, the median time from opening the page to the
// game's first frame against a baseline measured the same way in the same browser: a page
// that only downloads the same three files and compiles the wasm. Their ratio says how much
// the game's own start (unpacking the data, starting the engine, loading the menu, drawing)
// adds to the unavoidable download and compile; compare ratios, not times across machines.
// --against measures another build of the page (a copy of an older build-web) the same way,
// interleaved with this one, and prints both sizes and the ratio of the two first frames.
// Sizes count what a first visit downloads (with the service worker: the files it keeps and
// the worker), and one first visit of each page says how many bytes the server sent.

import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { findChromium, launch, loadPlaywright } from '../tests/web/chromium.mjs';
import { servePage } from '../tests/web/serve_page.mjs';

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

const pageDir = path.resolve(option('--page', 'build-web'));
const runs = Math.max(1, Number(option('--runs', 5)));
const chromiumPath = findChromium();
const chromium = await loadPlaywright();
if (!chromiumPath || !chromium || !fs.existsSync(path.join(pageDir, 'index.html'))) {
  console.error('web_page: needs chromium, playwright-core (scripts/setup-browser-test) and a page (scripts/build-web)');
  process.exit(2);
}

const againstDir = option('--against', null);
if (againstDir && !fs.existsSync(path.join(againstDir, 'index.html'))) {
  console.error(`web_page: no page in ${againstDir}`);
  process.exit(2);
}

// The files a first visit downloads: those the service worker keeps and the worker itself
// (the game's three in their build folder); a build from before the worker: its four files.
function pageFiles(dir) {
  const flat = ['index.js', 'index.wasm', 'index.data'];
  const worker = path.join(dir, 'sw.js');
  if (!fs.existsSync(worker)) return { all: ['index.html', ...flat], game: flat };
  const kept = fs.readFileSync(worker, 'utf8').match(/const FILES = (\[[\s\S]*?\]);/);
  if (!kept) throw new Error(`${worker} lists no files`);
  const files = JSON.parse(kept[1]).map(([f]) => f);
  return { all: [...files, 'sw.js'], game: flat.map((f) => files.find((k) => k.endsWith(`/${f}`))) };
}

const kB = (n) => `${(n / 1024).toFixed(0)} kB`;
function printSizes(dir) {
  let raw = 0, packed = 0;
  const names = pageFiles(dir).all;
  const width = Math.max(12, ...names.map((n) => n.length));
  console.log(`${dir}\n${'file'.padEnd(width)}       raw    gzip -9`);
  for (const name of names) {
    const bytes = fs.readFileSync(path.join(dir, name));
    const gz = zlib.gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    packed += gz;
    console.log(`${name.padEnd(width)} ${kB(bytes.length).padStart(9)}  ${kB(gz).padStart(9)}`);
  }
  console.log(`${'total'.padEnd(width)} ${kB(raw).padStart(9)}  ${kB(packed).padStart(9)}  (goal: under 8192 kB compressed)`);
}
printSizes(pageDir);
if (againstDir) printSizes(path.resolve(againstDir));

const baseline = `<!doctype html><script>
  (async () => {
    const get = (f) => fetch(f, { cache: 'no-store' }).then((r) => r.arrayBuffer());
    const [, wasm] = await Promise.all(${JSON.stringify(pageFiles(pageDir).game)}.map(get));
    await WebAssembly.compile(wasm);
    window.huestickFirstFrameMs = Math.round(performance.now());
  })();
</script>`;
const server = await servePage(pageDir, { '/baseline.html': baseline });
const other = againstDir ? await servePage(againstDir) : null;
const browser = await launch(chromium, chromiumPath);

async function timeToMark(url) {
  const context = await browser.newContext({ viewport: { width: 800, height: 400 }, deviceScaleFactor: 2 });
  const page = await context.newPage();
  await page.goto(url);
  const ms = await (await page.waitForFunction(() => window.huestickFirstFrameMs, null, { timeout: 120000 })).jsonValue();
  await context.close();
  return ms;
}

// A first visit in a fresh profile: the bytes served until the first frame, and until the
// service worker keeps the page (its install asks for every file again; the browser's cache
// answers most of that with a 304).
async function firstVisitBytes(page) {
  const context = await browser.newContext({ viewport: { width: 800, height: 400 }, deviceScaleFactor: 2 });
  const tab = await context.newPage();
  const start = page.bytes;
  await tab.goto(page.url);
  await tab.waitForFunction(() => window.huestickFirstFrameMs, null, { timeout: 120000 });
  const atFrame = page.bytes - start;
  let kept = null;
  if (fs.existsSync(path.join(page.dir, 'sw.js'))) {
    await tab.waitForFunction(() => navigator.serviceWorker.controller
      && navigator.serviceWorker.controller.state === 'activated', null, { timeout: 60000 });
    kept = page.bytes - start;
  }
  await context.close();
  return { atFrame, kept };
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const game = [], base = [], older = [];
try {
  for (const [dir, page] of [[pageDir, server], [againstDir, other]]) {
    if (!page) continue;
    const { atFrame, kept } = await firstVisitBytes(Object.assign(page, { dir }));
    console.log(`first visit to ${dir}: ${kB(atFrame)} served by the first frame`
      + (kept === null ? ' (no service worker)' : `, ${kB(kept)} once the service worker keeps the page`));
  }
  // Interleaved, so all see the same machine load.
  for (let i = 0; i < runs; ++i) {
    base.push(await timeToMark(server.url + 'baseline.html'));
    game.push(await timeToMark(server.url));
    if (other) older.push(await timeToMark(other.url));
  }
} finally {
  await browser.close();
  server.close();
  if (other) other.close();
}
console.log(`first frame: median ${median(game)} ms (runs: ${game.join(', ')})`);
console.log(`download + compile only: median ${median(base)} ms (runs: ${base.join(', ')})`);
console.log(`ratio first frame / download + compile: ${(median(game) / median(base)).toFixed(2)}`);
if (other) {
  console.log(`first frame of ${againstDir}: median ${median(older)} ms (runs: ${older.join(', ')})`);
  console.log(`ratio first frame / that of ${againstDir}: ${(median(game) / median(older)).toFixed(2)}`);
}
