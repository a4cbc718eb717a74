// The page's publishing step (cmake/WebPublish.cmake) and its service worker (web/sw.js as the
// step writes it), on a small page made up here: the worker runs in a sandbox with an
// in-memory cache store and a network that serves the published folder or is gone.
//
//   node tests/web/offline_page_test.mjs      ($HUESTICK_CMAKE: the cmake to run, else PATH's)

import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';

const source = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const cmake = process.env.HUESTICK_CMAKE || 'cmake';
const ORIGIN = 'http://127.0.0.1:8000';

const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

// A staged page as emcc leaves it, whose game files say `build`; publish() puts it in `out`.
function makePage(build, { html } = {}) {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'huestick-page-'));
  const stage = path.join(root, 'stage');
  const icons = path.join(root, 'icons');
  fs.mkdirSync(stage);
  fs.mkdirSync(icons);
  fs.writeFileSync(path.join(stage, 'index.html'), html ??
    `<script>var build = 'v/@HUESTICK_BUILD@/';</script>\n<script async type="text/javascript" src="index.js"></script>\n`);
  for (const f of ['index.js', 'index.wasm', 'index.data']) fs.writeFileSync(path.join(stage, f), `${f} of ${build}`);
  fs.writeFileSync(path.join(icons, 'icon-192.png'), 'a picture');
  return { root, stage, icons, out: path.join(root, 'out') };
}

function restage(page, build) {
  for (const f of ['index.js', 'index.wasm', 'index.data']) fs.writeFileSync(path.join(page.stage, f), `${f} of ${build}`);
}

function publish(page) {
  return spawnSync(cmake, [
    `-DSTAGE=${page.stage}`, `-DOUT=${page.out}`, `-DICONS=${page.icons}`,
    `-DMANIFEST=${path.join(source, 'web/manifest.webmanifest')}`, `-DWORKER=${path.join(source, 'web/sw.js')}`,
    '-P', path.join(source, 'cmake/WebPublish.cmake')], { encoding: 'utf8' });
}

function published(page) {
  const r = publish(page);
  assert.equal(r.status, 0, r.stderr);
  const html = fs.readFileSync(path.join(page.out, 'index.html'), 'utf8');
  const tag = html.match(/src="v\/([0-9a-f]{16})\/index\.js"/)[1];
  const worker = fs.readFileSync(path.join(page.out, 'sw.js'), 'utf8');
  return { html, tag, worker, version: worker.match(/const VERSION = '([0-9a-f]+)'/)[1] };
}

function builds(page) {
  return fs.readdirSync(path.join(page.out, 'v')).sort();
}

// Every file under `dir` with its bytes, for "nothing changed" checks.
function snapshot(dir) {
  const all = {};
  for (const name of fs.readdirSync(dir, { recursive: true })) {
    const file = path.join(dir, name);
    if (fs.statSync(file).isFile()) all[name] = sha256(fs.readFileSync(file));
  }
  return all;
}

describe('publishing the page', () => {
  test('the game files go to a folder named after their hash, which index.html and sw.js name', () => {
    const page = makePage('A');
    const { html, tag, worker } = published(page);
    assert.match(html, new RegExp(`var build = 'v/${tag}/'`));
    for (const f of ['index.js', 'index.wasm', 'index.data'])
      assert.equal(fs.readFileSync(path.join(page.out, 'v', tag, f), 'utf8'), `${f} of A`);
    const files = JSON.parse(worker.match(/const FILES = (\[[\s\S]*?\]);/)[1]);
    assert.deepEqual(files.map(([f]) => f), ['index.html', 'manifest.webmanifest', 'icons/icon-192.png',
      `v/${tag}/index.js`, `v/${tag}/index.wasm`, `v/${tag}/index.data`]);
    for (const [f, digest] of files) assert.equal(sha256(fs.readFileSync(path.join(page.out, f))), digest, f);
  });

  test('the same build again changes nothing; a new one keeps the build before and drops older ones', () => {
    const page = makePage('A');
    fs.mkdirSync(page.out);
    fs.writeFileSync(path.join(page.out, 'index.data'), 'left by the layout before');
    const a = published(page);
    assert.equal(fs.existsSync(path.join(page.out, 'index.data')), false, 'the old single files go');
    const before = snapshot(page.out);
    assert.deepEqual(published(page), a);
    assert.deepEqual(snapshot(page.out), before);

    restage(page, 'B');
    const b = published(page);
    assert.notEqual(b.tag, a.tag);
    assert.notEqual(b.version, a.version);
    assert.deepEqual(builds(page), [a.tag, b.tag].sort(), 'a page still loading build A finds its files');
    restage(page, 'C');
    const c = published(page);
    assert.deepEqual(builds(page), [b.tag, c.tag].sort());
  });

  test('a shell it cannot point at the build fails and publishes nothing', () => {
    for (const [what, html] of [
      ['no script tag', "<script>var build = 'v/@HUESTICK_BUILD@/';</script>\n"],
      ['no build mark', '<script async type="text/javascript" src="index.js"></script>\n'],
      ['two script tags', "@HUESTICK_BUILD@ src=\"index.js\" src=\"index.js\"\n"],
    ]) {
      const page = makePage('A');
      published(page);
      const before = snapshot(page.out);
      restage(page, 'B');
      fs.writeFileSync(path.join(page.stage, 'index.html'), html);
      const r = publish(page);
      assert.notEqual(r.status, 0, what);
      assert.match(r.stderr, /index\.html must hold\s+one src="index\.js"/, what);
      assert.deepEqual(snapshot(page.out), before, what);
    }
    const page = makePage('A');
    fs.rmSync(path.join(page.stage, 'index.wasm'));
    const r = publish(page);
    assert.notEqual(r.status, 0);
    assert.match(r.stderr, /index\.wasm is missing/);
  });
});

// --- the worker in a sandbox ---

class FakeRequest {
  constructor(url, init = {}) {
    this.url = new URL(url, ORIGIN).href;
    this.method = init.method || 'GET';
    this.mode = init.mode || 'cors';
  }
}

// An origin's cache store, shared by the workers of successive builds.
function cacheStore() {
  const named = new Map();
  const keyOf = (r, ignoreSearch) => {
    const url = typeof r === 'string' ? r : r.url;
    return ignoreSearch ? url.split('?')[0] : url;
  };
  return {
    named,
    async open(name) {
      if (!named.has(name)) named.set(name, new Map());
      const entries = named.get(name);
      return { put: async (r, response) => { entries.set(keyOf(r), response); } };
    },
    async keys() { return [...named.keys()]; },
    async delete(name) { return named.delete(name); },
    async match(r, { cacheName, ignoreSearch } = {}) {
      const hit = named.get(cacheName)?.get(keyOf(r, ignoreSearch));
      return hit && hit.clone();
    },
  };
}

// Runs the published sw.js of `page` against `caches`; its network serves page.out.
function startWorker(page, caches) {
  const listeners = {};
  const calls = { fetched: [], claimed: 0, skippedWaiting: 0 };
  const network = { offline: false };
  const fetch = async (request) => {
    const url = new URL(request.url);
    calls.fetched.push(url.pathname);
    if (network.offline) throw new TypeError('Failed to fetch');
    const file = path.join(page.out, url.pathname === '/' ? 'index.html' : url.pathname);
    return fs.existsSync(file) ? new Response(fs.readFileSync(file)) : new Response('not found', { status: 404 });
  };
  const self = {
    location: new URL('/sw.js', ORIGIN),
    addEventListener: (type, f) => { listeners[type] = f; },
    clients: { claim: async () => { calls.claimed++; } },
    skipWaiting: async () => { calls.skippedWaiting++; },
  };
  vm.runInNewContext(fs.readFileSync(path.join(page.out, 'sw.js'), 'utf8'),
    { self, caches, fetch, Request: FakeRequest, Response, URL, crypto: globalThis.crypto, Uint8Array, Array });

  // Resolves to what the worker answered (undefined: it left the request to the browser).
  async function dispatch(type, init = {}) {
    const waits = [];
    let answer;
    listeners[type]({ ...init, waitUntil: (p) => waits.push(p), respondWith: (p) => { answer = p; } });
    await Promise.all(waits);
    return answer && (await answer);
  }
  return {
    calls, network, dispatch,
    install: () => dispatch('install'),
    activate: () => dispatch('activate'),
    get: (url, init) => dispatch('fetch', { request: new FakeRequest(url, init) }),
  };
}

describe('the service worker', () => {
  test('after installing, the page and the game start from its cache without the network', async () => {
    const page = makePage('A');
    const { tag, version, html } = published(page);
    const caches = cacheStore();
    const worker = startWorker(page, caches);
    await worker.install();
    await worker.activate();
    assert.deepEqual(await caches.keys(), [`huestick-${version}`]);
    worker.network.offline = true;
    worker.calls.fetched.length = 0;

    const cases = [
      // [what, url, request options, the file served from the cache (null: left to the browser)]
      ['the start page', '/', { mode: 'navigate' }, 'index.html'],
      ['the start page by name, with a query', '/index.html?from=homescreen', { mode: 'navigate' }, 'index.html'],
      ['the game', `/v/${tag}/index.wasm`, {}, `v/${tag}/index.wasm`],
      ['the data', `/v/${tag}/index.data`, {}, `v/${tag}/index.data`],
      ['an icon', '/icons/icon-192.png', {}, 'icons/icon-192.png'],
      ['a post', `/v/${tag}/index.data`, { method: 'POST' }, null],
      ['another origin', 'https://example.org/x.js', {}, null],
      ['another page of the site', '/bench.html', { mode: 'navigate' }, null],
    ];
    for (const [what, url, init, file] of cases) {
      const answer = await worker.get(url, init);
      if (file === null) {
        assert.equal(answer, undefined, what);
        continue;
      }
      assert.equal(Buffer.from(await answer.arrayBuffer()).toString(), fs.readFileSync(path.join(page.out, file), 'utf8'), what);
    }
    assert.deepEqual(worker.calls.fetched, [], 'nothing reached for the network');
    assert.match(html, new RegExp(tag));
    await assert.rejects(worker.get('/not-kept.png'), /Failed to fetch/, 'a file it does not keep needs the network');
  });

  test('an install that meets a newer build on the server keeps nothing', async () => {
    const page = makePage('A');
    published(page);
    const workerOfA = fs.readFileSync(path.join(page.out, 'sw.js'));
    restage(page, 'B');
    published(page);
    fs.writeFileSync(path.join(page.out, 'sw.js'), workerOfA);  // fetched just before the rebuild
    const caches = cacheStore();
    const worker = startWorker(page, caches);
    await assert.rejects(worker.install(), /index\.html is not the file of build/);
    assert.deepEqual(await caches.keys(), []);
  });

  test('a new build replaces the cache of the one before and takes over when the page says so', async () => {
    const page = makePage('A');
    const a = published(page);
    const caches = cacheStore();
    await caches.open('another-app');
    const first = startWorker(page, caches);
    await first.install();
    await first.activate();

    restage(page, 'B');
    const b = published(page);
    const second = startWorker(page, caches);
    await second.install();
    assert.deepEqual((await caches.keys()).sort(), ['another-app', `huestick-${a.version}`, `huestick-${b.version}`].sort(),
      'the running build keeps its cache until the new one takes over');
    await second.dispatch('message', { data: 'take-over' });
    assert.equal(second.calls.skippedWaiting, 1);
    await second.activate();
    assert.deepEqual((await caches.keys()).sort(), ['another-app', `huestick-${b.version}`]);
    assert.equal(second.calls.claimed, 1);

    second.network.offline = true;
    const start = await second.get('/', { mode: 'navigate' });
    assert.match(await start.text(), new RegExp(`v/${b.tag}/index.js`));
  });
});
