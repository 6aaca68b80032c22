// SPDX-License-Identifier: GPL-2.0-or-later
// What the browser tests and the page benchmark share: the page's server, Debian's Chromium
// driven by playwright-core, and ways to read and play the page as a player does.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const repository = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const webDir = process.env.SKYLEAP_WEB_DIR || join(repository, 'build/web');
const npmDir = process.env.SKYLEAP_NPM_DIR || join(repository, 'build/npm');
export const chromiumPath = process.env.SKYLEAP_CHROMIUM || '/usr/bin/chromium';

// playwright-core as scripts/setup.sh --test installs it (build/npm).
export function loadPlaywright() {
  return createRequire(join(npmDir, 'index.js'))('playwright-core');
}

// Serves the page (or `directory`) as `make web-play` does, on a free port: { url, stop() }.
export async function startServer(directory = webDir) {
  const server = spawn(process.execPath, [join(repository, 'scripts/serve_web.mjs'), directory, '0'],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((done, fail) => {
    let said = '';
    server.stdout.on('data', (chunk) => {
      said += chunk;
      const address = said.match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (address) done(address[0]);
    });
    server.on('exit', (code) => fail(new Error(`the page's server ended (${code})`)));
  });
  return { url, stop: () => server.kill() };
}

// Chromium as the tests run it: headless, no network of its own, a fresh profile; `options`
// are playwright's for the context (a phone's screen and touch, service workers blocked).
export async function launchChromium(options = {}) {
  const { chromium } = loadPlaywright();
  const profile = mkdtempSync(join(tmpdir(), 'skyleap-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath,
    headless: true,
    viewport: { width: 1024, height: 800 },
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
    ...options,
  });
  return {
    context,
    profile,
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// The screen's text as the page keeps it for screen readers.
export function screenText(page) {
  return page.locator('#screen-text').textContent();
}

// Waits until the screen's text matches `pattern`; returns the match. Each look runs on the
// page's main thread: looking less often (`polling`, ms) disturbs the game's timing less.
export async function waitForScreen(page, pattern, { timeout = 15000, polling = 20 } = {}) {
  const handle = await page.waitForFunction(
    ([source, flags]) => document.getElementById('screen-text').textContent.match(new RegExp(source, flags)),
    [pattern.source, pattern.flags], { timeout, polling });
  return handle.jsonValue();
}

// Types a menu answer: its characters, then Enter.
export async function answer(page, text) {
  for (const character of text) await page.keyboard.press(character);
  await page.keyboard.press('Enter');
}

export const sleep = (milliseconds) => new Promise((done) => setTimeout(done, milliseconds));
export const RETRACE_MS = 1000 / 70;

// Free practice on the first hill, up to its "Ready..." screen.
export async function startPractice(page) {
  await answer(page, '3');
  await waitForScreen(page, /FREE PRACTICE/);
  await page.keyboard.press('Enter');  // nothing ticked: the cursor's hill alone
  await waitForScreen(page, /Ready\.\.\./);
}

// The jump itself, its keys timed by the wall clock: Up starts the in-run, Up after `frames`
// retraces takes off, T lands in telemark. Nothing looks at the page meanwhile.
export async function flyJump(page, frames = 45) {
  await page.keyboard.press('ArrowUp');
  await sleep(frames * RETRACE_MS);
  await page.keyboard.press('ArrowUp');
  await sleep(100 * RETRACE_MS);
  await page.keyboard.press('t');
}

// The length the jump's closing screen shows.
export async function shownLength(page) {
  const shown = await waitForScreen(page, /Length: (\d+)/, { polling: 250 });
  return Number(shown[1]);
}

// A whole free-practice jump; returns its length.
export async function practiceJump(page, frames = 45) {
  await startPractice(page);
  await flyJump(page, frames);
  return shownLength(page);
}
