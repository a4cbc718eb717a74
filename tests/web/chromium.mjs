// Finds and starts Debian's Chromium for the browser test and the page benchmark. Playwright
// drives the chromium on PATH (or $HUESTICK_CHROMIUM); it never downloads a browser.

import fs from 'node:fs';
import { execFileSync } from 'node:child_process';

/// The Chromium to use: `given` (a path), else $HUESTICK_CHROMIUM, else chromium or
/// chromium-browser on PATH; null when there is none.
export function findChromium(given = process.env.HUESTICK_CHROMIUM) {
  if (given) return fs.existsSync(given) ? given : null;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      const found = execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
      if (found) return found;
    } catch { /* not on PATH */ }
  }
  return null;
}

/// playwright-core's chromium launcher, or null when the package is not installed.
export async function loadPlaywright() {
  try {
    return (await import('playwright-core')).chromium;
  } catch {
    return null;
  }
}

/// Headless, with no background traffic (this machine's network is closed) and WebGL on
/// the software rasteriser, since there is no GPU.
export function launch(launcher, executablePath) {
  return launcher.launch({
    executablePath,
    headless: true,
    args: ['--no-first-run', '--disable-background-networking', '--disable-component-update',
           '--disable-sync', '--disable-quic', '--enable-unsafe-swiftshader',
           '--autoplay-policy=no-user-gesture-required'],
  });
}
