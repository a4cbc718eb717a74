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

const kB = (n) => `${(n / 1024).toFixed(0)} kB`;
function printSizes(dir) {
  let raw = 0, packed = 0;
  console.log(`${dir}\nfile          raw        gzip -9`);
  for (const name of ['index.html', 'index.js', 'index.wasm', 'index.data']) {
    const bytes = fs.readFileSync(path.join(dir, name));
    const gz = zlib.gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    packed += gz;
    console.log(`${name.padEnd(12)} ${kB(bytes.length).padStart(9)}  ${kB(gz).padStart(9)}`);
  }
  console.log(`${'total'.padEnd(12)} ${kB(raw).padStart(9)}  ${kB(packed).padStart(9)}  (goal: under 8192 kB compressed)`);
}
printSizes(pageDir);
if (againstDir) printSizes(path.resolve(againstDir));

const baseline = `<!doctype html><script>
  (async () => {
    const get = (f) => fetch(f, { cache: 'no-store' }).then((r) => r.arrayBuffer());
    const [, wasm] = await Promise.all([get('index.js'), get('index.wasm'), get('index.data')]);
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

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const game = [], base = [], older = [];
try {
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
