#!/usr/bin/env node
// SPDX-License-Identifier: GPL-2.0-or-later
// The browser game's figures in Debian's Chromium (docs/PERFORMANCE.md): what the first visit
// transfers (compressed, as the server sends it), the time from loading the page to the main
// menu on a local server and on a throttled line, the start with no network once the service
// worker holds the build, a typed key to its echo on the canvas, the main thread's busy share
// (Chromium's TaskDuration) and the whole browser's CPU while idle at the menu, during a jump,
// and the pacing of the jump's frames (the times the page was handed them). Needs `make web`
// and scripts/setup.sh --test.
// Usage: bench/perf_web.mjs [IDLE_SECONDS]
import { readFileSync, readdirSync } from 'node:fs';

import { flyJump, launchChromium, shownLength, sleep, startPractice, startServer, waitForScreen }
  from '../tests/browser/support.mjs';

const idleSeconds = Number(process.argv[2] || 20);
const loads = 5;
const keyTrials = 40;
// The throttled line: 1.6 Mbit/s down, 0.75 Mbit/s up, 150 ms round trip.
const SLOW_LINE = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(p / 100 * sorted.length))];
}
const median = (values) => percentile(values, 50);
const ms = (value) => `${value.toFixed(0)} ms`;

// Main-thread time spent in tasks, in seconds, as Chromium counts it.
async function busySeconds(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'TaskDuration').value;
}

async function busyShare(cdp, action) {
  const busy = await busySeconds(cdp);
  const start = performance.now();
  await action();
  const wall = (performance.now() - start) / 1000;
  return (await busySeconds(cdp) - busy) / wall;
}

// CPU seconds (user and system) of every process of the browser started with `profile`.
function browserCpuSeconds(profile) {
  const ticks = 100;  // USER_HZ on Linux
  let total = 0;
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const command = readFileSync(`/proc/${pid}/cmdline`, 'latin1');
      if (!command.includes('chromium') || !browserOf(pid, profile, command)) continue;
      const fields = readFileSync(`/proc/${pid}/stat`, 'latin1').split(') ')[1].split(' ');
      total += (Number(fields[11]) + Number(fields[12])) / ticks;
    } catch {
      // the process ended meanwhile
    }
  }
  return total;
}

// Chromium's helpers do not name the profile: they are known by their parent.
function browserOf(pid, profile, command) {
  for (let at = pid, line = command; at > 1; ) {
    if (line.includes(profile)) return true;
    const stat = readFileSync(`/proc/${at}/stat`, 'latin1');
    at = Number(stat.split(') ')[1].split(' ')[1]);
    line = readFileSync(`/proc/${at}/cmdline`, 'latin1');
  }
  return false;
}

async function browserShare(profile, action) {
  const cpu = browserCpuSeconds(profile);
  const start = performance.now();
  await action();
  return (browserCpuSeconds(profile) - cpu) / ((performance.now() - start) / 1000);
}

// When the menu first shows, by the page's own clock (from the start of the navigation).
function noteTheMenu() {
  new MutationObserver((_, observer) => {
    if (document.getElementById('screen-text').textContent.includes('Your choice:')) {
      window.menuShownAt = performance.now();
      observer.disconnect();
    }
  }).observe(document, { subtree: true, childList: true, characterData: true });
}

// The bytes the page's requests took on the wire (headers and compressed bodies) while
// `action` runs. The service worker's own fetches of the build are not among them: they are
// revalidations the HTTP cache answers with 304s.
async function transferred(page, action) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Network.enable');
  let bytes = 0;
  cdp.on('Network.loadingFinished', (event) => { bytes += event.encodedDataLength; });
  await action(cdp);
  await cdp.detach();
  return bytes;
}

async function firstVisit(server) {
  const browser = await launchChromium();
  try {
    const page = await browser.context.newPage();
    await page.addInitScript(noteTheMenu);
    const bytes = await transferred(page, async () => {
      await page.goto(server.url);
      await waitForScreen(page, /Your choice:/);
      await page.evaluate(() => navigator.serviceWorker.ready);
      await sleep(1000);
    });
    console.log(`first visit: ${(bytes / 1024).toFixed(0)} KiB transferred by the page's requests ` +
                `(headers and compressed bodies)`);
    const menuTimes = [];
    for (let load = 0; load < loads; ++load) {
      await page.reload();
      await waitForScreen(page, /Your choice:/);
      menuTimes.push(await page.evaluate(() => window.menuShownAt));
    }
    console.log(`load to main menu, local server, the build cached: median ${ms(median(menuTimes))}, ` +
                `max ${ms(Math.max(...menuTimes))} (${loads} loads)`);
    await page.context().setOffline(true);
    const offline = [];
    for (let load = 0; load < loads; ++load) {
      await page.reload();
      await waitForScreen(page, /Your choice:/);
      offline.push(await page.evaluate(() => window.menuShownAt));
    }
    await page.context().setOffline(false);
    console.log(`start with no network (service worker): median ${ms(median(offline))}, ` +
                `max ${ms(Math.max(...offline))} (${loads} loads)`);
  } finally {
    await browser.close();
  }
}

async function slowFirstVisit(server) {
  const times = [];
  for (let visit = 0; visit < 3; ++visit) {
    const browser = await launchChromium();
    try {
      const page = await browser.context.newPage();
      await page.addInitScript(noteTheMenu);
      const cdp = await page.context().newCDPSession(page);
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', SLOW_LINE);
      await page.goto(server.url);
      await waitForScreen(page, /Your choice:/, { timeout: 60000, polling: 100 });
      times.push(await page.evaluate(() => window.menuShownAt));
    } finally {
      await browser.close();
    }
  }
  console.log(`first visit to main menu on 1.6 Mbit/s with 150 ms round trips: median ` +
              `${ms(median(times))}, max ${ms(Math.max(...times))} (3 visits, empty caches)`);
}

// A digit typed at the menu's prompt until its echo is on the canvas, seen by a
// requestAnimationFrame loop reading the cursor's cell. The page paints on its own thread
// here (no worker), so that the loop can read the canvas.
async function keyToScreen(server) {
  const browser = await launchChromium({ serviceWorkers: 'block' });
  try {
    const page = await browser.context.newPage();
    await page.addInitScript(() => { delete HTMLCanvasElement.prototype.transferControlToOffscreen; });
    await page.goto(server.url);
    await waitForScreen(page, /Your choice:/);
    await page.keyboard.press('Shift');  // the speaker's first key
    const delays = [];
    for (let trial = 0; trial < keyTrials; ++trial) {
      await sleep(150 + (trial * 37) % 100);
      const armed = page.evaluate(() => new Promise((done) => {
        const canvas = document.getElementById('screen');
        const context = canvas.getContext('2d');
        const { column, row } = window.skyleap.cursor;
        const cell = () => context.getImageData(column * 8, row * 16, 8, 14).data.join();
        const before = cell();
        let pressed = 0;
        window.addEventListener('keydown', (event) => { pressed = event.timeStamp; }, { once: true, capture: true });
        const look = () => {
          if (pressed && cell() !== before) done(performance.now() - pressed);
          else requestAnimationFrame(look);
        };
        requestAnimationFrame(look);
        window.keyArmed = true;
      }));
      await page.waitForFunction(() => window.keyArmed);
      await page.evaluate(() => { window.keyArmed = false; });
      await page.keyboard.press('5');
      delays.push(await armed);
      await page.keyboard.press('Backspace');
    }
    console.log(`page, key to screen (a digit's echo on the canvas, ${keyTrials} keys): median ` +
                `${median(delays).toFixed(1)} ms, 99th pct. ${percentile(delays, 99).toFixed(1)} ms, ` +
                `max ${Math.max(...delays).toFixed(1)} ms`);
  } finally {
    await browser.close();
  }
}

async function idleAndJump(server) {
  const browser = await launchChromium();
  try {
    const page = await browser.context.newPage();
    await page.goto(server.url);
    await waitForScreen(page, /Your choice:/);
    // The first key press starts the speaker (browsers allow sound only then), once a visit;
    // Shift types nothing.
    await page.keyboard.press('Shift');
    await sleep(2000);  // the service worker's first fetches done
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Performance.enable', { timeDomain: 'timeTicks' });
    let whole = 0;
    const idle = await busyShare(cdp, async () => {
      whole = await browserShare(browser.profile, () => sleep(idleSeconds * 1000));
    });
    console.log(`idle at the menu ${idleSeconds} s: main thread busy ${(idle * 100).toFixed(2)} %, ` +
                `the whole browser ${(whole * 100).toFixed(2)} % of a core`);

    const displayFrame = await page.evaluate(() => new Promise((done) => {
      const times = [];
      const step = (t) => (times.push(t) < 61 ? requestAnimationFrame(step) : done((t - times[0]) / 60));
      requestAnimationFrame(step);
    }));
    await startPractice(page);
    await page.evaluate(() => { window.skyleap.pictureTimes.length = 0; });
    // From the in-run's start to a second after the landing key: the jump's frames alone.
    const jump = await busyShare(cdp, async () => {
      await flyJump(page);
      await sleep(1000);
    });
    const times = await page.evaluate(() => window.skyleap.pictureTimes);
    const length = await shownLength(page);
    const gaps = times.slice(1).map((t, i) => t - times[i]).filter((gap) => gap < 100);
    console.log(`main thread busy during a jump (${length} m, 3 s from the in-run to after the landing): ${(jump * 100).toFixed(2)} %`);
    const mean = gaps.reduce((sum, gap) => sum + gap, 0) / gaps.length;
    console.log(`jump frames: ${gaps.length + 1}, between them median ${median(gaps).toFixed(2)} ms, ` +
                `mean ${mean.toFixed(2)} ms, ` +
                `99th pct. ${percentile(gaps, 99).toFixed(2)} ms, max ${Math.max(...gaps).toFixed(2)} ms ` +
                `(display frame ${displayFrame.toFixed(2)} ms)`);
  } finally {
    await browser.close();
  }
}

const server = await startServer();
try {
  await firstVisit(server);
  await slowFirstVisit(server);
  await keyToScreen(server);
  await idleAndJump(server);
} finally {
  server.stop();
}
