// The page's service worker: keeps one build of the page's files, so the game starts without
// the network after the first visit. The build writes VERSION (a hash of every file below) and
// FILES (path beside this file, SHA-256 of its bytes); the game's .js, .wasm and .data lie in a
// folder named after their own hash, so a URL's bytes never change.
const VERSION = '@HUESTICK_VERSION@';
const FILES = @HUESTICK_FILES@;
const PREFIX = 'huestick-';
const CACHE = PREFIX + VERSION;
const START = new URL('./', self.location).href;
const INDEX = new URL('index.html', self.location).href;

async function sha256(buffer) {
  const bytes = new Uint8Array(await crypto.subtle.digest('SHA-256', buffer));
  return Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
}

// A file as this build made it, or an error: a rebuild that lands while this worker installs
// serves newer bytes, and keeping those would pair files of two builds.
async function fetchChecked([file, digest]) {
  const response = await fetch(new Request(new URL(file, self.location).href, { cache: 'no-cache' }));
  if (!response.ok) throw new Error(`${file}: HTTP ${response.status}`);
  if ((await sha256(await response.clone().arrayBuffer())) !== digest)
    throw new Error(`${file} is not the file of build ${VERSION}`);
  return response;
}

// All or nothing: a failed install keeps no cache, and the worker before it stays in charge.
async function install() {
  const responses = await Promise.all(FILES.map(fetchChecked));
  const cache = await caches.open(CACHE);
  try {
    await Promise.all(FILES.map(([file], i) => cache.put(new URL(file, self.location).href, responses[i])));
  } catch (e) {
    await caches.delete(CACHE);
    throw e;
  }
}

// A new build replaces the cache of the one before.
async function activate() {
  for (const key of await caches.keys())
    if (key.startsWith(PREFIX) && key !== CACHE) await caches.delete(key);
  await self.clients.claim();
}

async function answer(request) {
  const start = request.mode === 'navigate';
  const hit = await caches.match(start ? INDEX : request, { cacheName: CACHE, ignoreSearch: start });
  return hit || fetch(request);
}

self.addEventListener('install', (event) => event.waitUntil(install()));
self.addEventListener('activate', (event) => event.waitUntil(activate()));
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  if (request.mode === 'navigate' && url.href.split('?')[0] !== START && url.href.split('?')[0] !== INDEX) return;
  event.respondWith(answer(request));
});
// A page whose game runs has every file it needs in memory, so it lets a newer build take over
// at once: the next start is that build, and no page ever loads half of each.
self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});
