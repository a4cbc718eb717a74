// Plays the browser build by touch in headless Chromium, as a phone would: from the menu
// into level 1 (a plank dragged from the drawer over the gap, a walk to the star), then
// level 2 (the plank lifted by one finger while a second finger turns it into a ramp); then
// a reload, which must still know the completed levels, a second tab (one tab plays at a
// time), a turn of the phone, and a reload
// without the network (the service worker's copy of the page), where level 1 still plays. The game's
// state comes from the page's huestickState() (the engine's state dump, with screen points).
// Keeps screenshots in --out.
//
//   node tests/web/touch_play.mjs --page build-web --out DIR [--chromium PATH]
//
// Exit 0 passed, 1 failed, 77 skipped (no Chromium, no playwright-core or no page built);
// with HUESTICK_BROWSER_TEST=required a missing piece fails instead of skipping.

import fs from 'node:fs';
import path from 'node:path';

import { findChromium, launch, loadPlaywright } from './chromium.mjs';
import { servePage } from './serve_page.mjs';
import { TouchScreen } from './touch_screen.mjs';

const SKIPPED = 77;
const required = process.env.HUESTICK_BROWSER_TEST === 'required';

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

function skip(why) {
  if (required) {
    console.error(`browser test: FAILED: ${why} (HUESTICK_BROWSER_TEST=required)`);
    process.exit(1);
  }
  console.log(`browser test: SKIPPED: ${why}`);
  process.exit(SKIPPED);
}

const pageDir = path.resolve(option('--page', 'build-web'));
const outDir = path.resolve(option('--out', 'browser-test-out'));
const chromiumPath = findChromium(option('--chromium', process.env.HUESTICK_CHROMIUM));
if (!chromiumPath) skip('no Chromium on PATH (Debian: apt-get install chromium; or set HUESTICK_CHROMIUM)');
const chromium = await loadPlaywright();
if (!chromium) skip('playwright-core is not installed (run scripts/setup-browser-test)');
if (!fs.existsSync(path.join(pageDir, 'index.html')))
  skip(`no browser build in ${pageDir} (run scripts/build-web)`);
fs.mkdirSync(outDir, { recursive: true });

// A phone on its side: 800 x 400 CSS pixels at two device pixels each.
const VIEW = { width: 800, height: 400 };
const DPR = 2;

const server = await servePage(pageDir);
const browser = await launch(chromium, chromiumPath);
let failed = false;
const log = [];
try {
  const context = await browser.newContext({
    viewport: VIEW, deviceScaleFactor: DPR, hasTouch: true, isMobile: true,
  });
  await holdFramesWhileHidden(context);
  const page = await context.newPage();
  page.on('console', (m) => log.push(`[${m.type()}] ${m.text()}`));
  page.on('pageerror', (e) => log.push(`[pageerror] ${e.message}`));
  const screen = new TouchScreen(page);

  // --- first visit: the menu ---
  const t0 = Date.now();
  await page.goto(server.url);
  const firstFrameMs = await screen.waitFor('the first frame', () => window.huestickFirstFrameMs, 90000);
  console.log(`browser test: first frame ${firstFrameMs} ms after navigation (${Date.now() - t0} ms here)`);
  let state = await screen.waitForState('the menu', (s) => s.buildIndex === 0 && s.framesRun > 40);
  expectEqual(state.screenSize, [VIEW.width * DPR, VIEW.height * DPR], 'the game draws at device pixels');
  expectEqual(state.musicPlaying, true, 'the menu plays its music');
  await page.screenshot({ path: path.join(outDir, 'menu.png') });

  // --- Play: a first launch starts level 1 ---
  await screen.tap(screen.at(state, 'mainObjects/mainUI/play'));
  state = await screen.waitForState('level 1', (s) => s.buildIndex === 1);
  state = await screen.waitFrames(90);  // the level's start fade
  expectEqual(state.musicPlaying, true, 'the music plays on into the level');

  // Level 1: one tap opens the drawer (a tap counted twice, as a finger and as the mouse
  // the browser makes up, would shut it again); the plank goes flat over the gap.
  state = await openDrawer(screen, state);
  state = await dragSticker(screen, state, { lift: [0, 0.6], turn: 0, via: [[0, -1.0]], drop: [0, -2.2] });
  state = await walkToTheStar(screen, state, 2);
  expectEqual(state.settings.lvl0, 1, 'level 1 is stored as completed');

  // Level 2: the ledge needs a ramp. The plank is lifted by finger 0 while finger 1 circles
  // it by 45 degrees, then laid against the ledge.
  state = await screen.waitFrames(90);
  state = await openDrawer(screen, state);
  state = await dragSticker(screen, state, {
    lift: [0, 0.5], turn: 45, via: [[0.9, -0.6]], drop: [1.8, -1.718], screenshot: 'level2-ramp-placed.png',
  });
  state = await walkToTheStar(screen, state, 3);
  expectEqual(state.settings.lvl1, 1, 'level 2 is stored as completed');

  // --- a reload reads the stored settings back from IndexedDB ---
  await page.reload();
  await screen.waitFor('the first frame after the reload', () => window.huestickFirstFrameMs, 90000);
  state = await screen.waitForState('the menu after the reload', (s) => s.buildIndex === 0 && s.framesRun > 40);
  expectEqual(state.settings.lvl0, 1, 'the completed level survives the reload');
  expectEqual(state.settings.lvl1, 1, 'the second completed level survives the reload');
  expectEqual(state.settings.currentLevel, 3, 'the furthest level reached survives the reload');
  await page.screenshot({ path: path.join(outDir, 'menu-after-reload.png') });

  // --- a second tab: it waits while the first one plays; "Play here" moves the game ---
  await secondTab(context, page, screen);

  // --- switching to another app: the page is hidden, the sound goes quiet until it is back ---
  expectEqual(state.soundMuted, false, 'the menu plays its sound');
  await setPageHidden(page, true);
  state = await screen.waitForState('the sound silenced while hidden', (s) => s.soundMuted === true);
  const hiddenFrames = state.framesRun;
  await page.waitForTimeout(300);
  expectEqual((await screen.state()).framesRun, hiddenFrames, 'a hidden page runs no frames');
  await setPageHidden(page, false);
  state = await screen.waitForState('the sound back when shown', (s) => s.soundMuted === false);

  // --- turning the phone: upright asks to turn it back, and the game keeps device pixels ---
  await page.setViewportSize({ width: VIEW.height, height: VIEW.width });
  state = await screen.waitForState('the upright screen size',
    (s) => s.screenSize[0] === VIEW.height * DPR && s.screenSize[1] === VIEW.width * DPR);
  expectEqual(await page.isVisible('#turn'), true, 'held upright, the page asks to turn the phone');
  await page.setViewportSize({ width: 640, height: 360 });
  state = await screen.waitForState('the new landscape size',
    (s) => s.screenSize[0] === 640 * DPR && s.screenSize[1] === 360 * DPR);
  expectEqual(await page.isVisible('#turn'), false, 'on its side, the page shows the game');
  state = await screen.waitFrames(5);
  await page.screenshot({ path: path.join(outDir, 'menu-640x360.png') });

  // --- offline: the service worker kept the page, so a reload without the network plays ---
  await page.setViewportSize(VIEW);
  await playOffline(page, screen);
  await context.close();

  // --- a desktop browser: the mouse plays too (progress starts fresh in a new profile) ---
  const desk = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const deskPage = await desk.newPage();
  deskPage.on('console', (m) => log.push(`[desktop ${m.type()}] ${m.text()}`));
  const mouse = new TouchScreen(deskPage);
  await deskPage.goto(server.url);
  state = await mouse.waitForState('the menu on a desktop', (s) => s.buildIndex === 0 && s.framesRun > 40);
  expectEqual(state.screenSize, [1280, 720], 'a desktop page draws at its own size');
  await mouse.click(mouse.at(state, 'mainObjects/mainUI/play'));
  state = await mouse.waitForState('level 1 by mouse', (s) => s.buildIndex === 1);
  state = await mouse.waitFrames(90);
  await mouse.click(mouse.at(state, 'drawerButton'));
  state = await mouse.waitFrames(45);
  expectEqual(drawerHidden(state), false, 'one click on the drawer button opens the drawer');
  await desk.close();
} catch (e) {
  failed = true;
  console.error(`browser test: FAILED: ${e.message}`);
  await keepFailure(e);
} finally {
  await browser.close();
  server.close();
}
fs.writeFileSync(path.join(outDir, 'console.log'), log.join('\n') + '\n');
if (failed) {
  console.error(`page console (last lines; all in ${path.join(outDir, 'console.log')}):`);
  for (const line of log.slice(-20)) console.error(`  ${line}`);
  process.exit(1);
}
console.log(`browser test: passed; screenshots in ${outDir}`);

// The service worker has this build whole in its cache (one cache, named after sw.js's
// version); with the network gone (the page's DevTools network emulation, and the server
// cutting off every request meanwhile) a reload starts the game, the progress is there, and
// level 1's first drop works. Only the browser's own check for a newer sw.js may try the
// network.
async function playOffline(page, screen) {
  const version = fs.readFileSync(path.join(pageDir, 'sw.js'), 'utf8').match(/const VERSION = '([0-9a-f]+)'/);
  if (!version) throw new Error('sw.js names no version');
  await screen.waitFor('the service worker in charge of the page',
    () => navigator.serviceWorker.controller && navigator.serviceWorker.controller.state === 'activated');
  expectEqual(await page.evaluate(() => caches.keys()), [`huestick-${version[1]}`], 'the worker keeps one cache, of this build');

  const cdp = await screen.session();
  const manifest = await cdp.send('Page.getAppManifest');
  expectEqual([manifest.url.endsWith('/manifest.webmanifest'), manifest.errors], [true, []], 'the page names a sound manifest');
  // The test's fresh profile is an incognito one, which never installs: the page is not at fault.
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  expectEqual(installabilityErrors.filter((e) => e.errorId !== 'in-incognito'), [], 'the browser can install the page');
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions',
    { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  server.setOffline(true);
  const asked = server.requests.length;
  try {
    await page.reload();
    await screen.waitFor('the first frame offline', () => window.huestickFirstFrameMs, 90000);
    let state = await screen.waitForState('the menu offline', (s) => s.buildIndex === 0 && s.framesRun > 40);
    expectEqual([state.settings.lvl0, state.settings.lvl1, state.settings.currentLevel], [1, 1, 3],
      'offline, the stored progress is still there');
    await screen.tap(screen.at(state, 'mainObjects/mainUI/levels'));
    state = await screen.waitFrames(30);
    await screen.tap(screen.at(state, 'levelsObjects/slot01'));
    state = await screen.waitForState('level 1 offline', (s) => s.buildIndex === 1);
    state = await screen.waitFrames(90);
    state = await openDrawer(screen, state);
    await dragSticker(screen, state, { lift: [0, 0.6], turn: 0, via: [[0, -1.0]], drop: [0, -2.2],
                                       screenshot: 'offline-level1-drop.png' });
    const network = server.requests.slice(asked).filter((r) => r.split('?')[0] !== '/sw.js');
    expectEqual(network, [], 'the offline start asked the network for none of the page\'s files');
  } finally {
    server.setOffline(false);
    await cdp.send('Network.emulateNetworkConditions',
      { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  }
}

// Two tabs on one profile share IndexedDB, and each tab's save copies its whole data folder
// there, so the page lets one tab play at a time. A second tab shows a note and does not start;
// its "Play here" takes the game over with the stored progress, and the first tab goes to
// the same note without starting again (so it can never write its older copy back). Closing
// the second tab and asking the first to play again brings it back with the progress.
async function secondTab(context, page, screen) {
  const other = await context.newPage();
  other.on('console', (m) => log.push(`[second tab ${m.type()}] ${m.text()}`));
  const otherScreen = new TouchScreen(other);
  await other.goto(server.url);
  await other.waitForSelector('#elsewhere', { state: 'visible', timeout: 60000 });
  await other.waitForTimeout(1500);
  expectEqual(await other.evaluate(() => window.huestickState()), null, 'a second tab does not start the game');
  await other.screenshot({ path: path.join(outDir, 'second-tab-waits.png') });
  await page.bringToFront();  // a tab in the background gets no frames
  const before = (await screen.state()).framesRun;
  await page.waitForTimeout(300);
  expectEqual((await screen.state()).framesRun > before, true, 'the first tab plays on meanwhile');

  await other.bringToFront();
  await other.click('#elsewhere button');
  let state = await otherScreen.waitForState('the menu in the second tab', (s) => s.buildIndex === 0 && s.framesRun > 40);
  expectEqual([state.settings.lvl0, state.settings.lvl1, state.settings.currentLevel], [1, 1, 3],
    'the second tab plays on with the stored progress');
  await page.waitForSelector('#elsewhere', { state: 'visible', timeout: 60000 });
  await page.waitForTimeout(1500);
  expectEqual(await page.evaluate(() => window.huestickState()), null, 'the first tab stops once the game moved');

  await other.close();
  await page.bringToFront();
  await page.click('#elsewhere button');
  await screen.waitFor('the first frame back in the first tab', () => window.huestickFirstFrameMs, 90000);
  state = await screen.waitForState('the menu back in the first tab', (s) => s.buildIndex === 0 && s.framesRun > 40);
  expectEqual([state.settings.lvl0, state.settings.lvl1, state.settings.currentLevel], [1, 1, 3],
    'back in the first tab, the progress is all there');
  expectEqual(await page.isVisible('#elsewhere'), false, 'the playing tab shows no note');
}

// What the page showed and held when the test failed: failure.png and failure-state.json.
async function keepFailure() {
  const page = browser.contexts()[0] && browser.contexts()[0].pages()[0];
  if (!page) return;
  try {
    await page.screenshot({ path: path.join(outDir, 'failure.png') });
    const state = await page.evaluate(() => (window.huestickState ? window.huestickState() : null));
    fs.writeFileSync(path.join(outDir, 'failure-state.json'), JSON.stringify(state, null, 1) + '\n');
    console.error(`kept failure.png and failure-state.json in ${outDir}`);
  } catch (e) {
    console.error(`could not keep the failing page: ${e.message}`);
  }
}

// The browser's visibility as a switch to another app changes it (headless pages are
// always visible otherwise).
async function setPageHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// A hidden page gets no animation frames, not even one asked for before it went hidden:
// they wait until it shows again. Headless Chromium draws hidden pages all the same, so the
// page is given this rule before it starts.
async function holdFramesWhileHidden(context) {
  await context.addInitScript(() => {
    const request = window.requestAnimationFrame.bind(window);
    const held = [];
    window.requestAnimationFrame = (f) => request((t) => (document.hidden ? held.push(f) : f(t)));
    document.addEventListener('visibilitychange', () => {
      if (!document.hidden) for (const f of held.splice(0)) request(f);
    });
  });
}

// --- playing ---

async function openDrawer(screen, state) {
  await screen.tap(screen.at(state, 'drawerButton'));
  state = await screen.waitFrames(45);
  expectEqual(drawerHidden(state), false, 'one tap on the drawer button opens the drawer');
  return state;
}

// Lifts the plank out of the drawer with finger 0 to world point `lift`; with `turn`, a
// second finger circles finger 0 by that many degrees and lifts; then finger 0 goes through
// `via` to `drop` and lets go. Checks the turn while held and the placement after the drop.
async function dragSticker(screen, state, { lift, turn, via, drop, screenshot }) {
  const world = await screen.worldMapping(state, 'player_0', 'star_0');
  await screen.down(0, screen.at(state, 'drawer/plank'));
  for (const y of [-1.8, -0.2]) await screen.move(0, world(0, y), 3);
  await screen.move(0, world(...lift), 3);
  if (turn) {
    const pivot = world(...lift);
    const radius = 120;  // CSS pixels
    const around = (deg) => ({
      x: pivot.x + radius * Math.cos(deg * Math.PI / 180),
      y: pivot.y - radius * Math.sin(deg * Math.PI / 180),  // page y grows downwards
    });
    await screen.down(1, around(0));
    for (let deg = 15; deg <= turn; deg += 15) await screen.move(1, around(deg), 3);
    await screen.up(1);
    const held = objectNamed(await screen.state(), 'plank');
    expectNear(held && normalDegrees(held.rotation), turn, 3, 'the second finger turned the held sticker');
  }
  for (const p of via) await screen.move(0, world(...p), 3);
  await screen.move(0, world(...drop), 3);
  await screen.up(0);
  state = await screen.waitFrames(60);
  const plank = objectNamed(state, 'plank');
  if (plank) console.log(`browser test: plank placed at (${plank.position[0].toFixed(2)}, ${plank.position[1].toFixed(2)}), turned ${plank.rotation.toFixed(1)}`);
  expectEqual(plank && plank.behaviours.StickerScript.isPlaced, true, 'the sticker is placed');
  expectNear(plank && normalDegrees(plank.rotation), turn, 3, 'the placed sticker keeps its turn');
  if (screenshot) await screen.page.screenshot({ path: path.join(outDir, screenshot) });
  return state;
}

// Holds the walk-right button until the build index reaches `next` (the star caught, the
// vignette closed and the next level loaded).
async function walkToTheStar(screen, state, next) {
  await screen.down(0, screen.at(state, 'Canvas/walkRight'));
  state = await screen.waitForState(`build index ${next} after the star`, (s) => s.buildIndex === next, 60000);
  await screen.up(0);
  return state;
}

// --- checks and state reading ---

function expectEqual(got, want, what) {
  if (JSON.stringify(got) !== JSON.stringify(want))
    throw new Error(`${what}: expected ${JSON.stringify(want)}, got ${JSON.stringify(got)}`);
}

function expectNear(got, want, tolerance, what) {
  if (typeof got !== 'number' || Math.abs(got - want) > tolerance)
    throw new Error(`${what}: expected ${want} +- ${tolerance}, got ${got}`);
}

function normalDegrees(d) {
  return ((d % 360) + 540) % 360 - 180;
}

function objectNamed(state, name) {
  return state.objects.find((o) => o.name === name);
}

function drawerHidden(state) {
  for (const o of state.objects) {
    const d = o.behaviours && o.behaviours.scDrawerController;
    if (d) return d.hidden;
  }
  return undefined;
}
