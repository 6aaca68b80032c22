#!/usr/bin/env node
// SPDX-License-Identifier: GPL-2.0-or-later
// The browser game's figures in Debian's Chromium (docs/PERFORMANCE.md): what the page
// downloads, the time from loading it to the main menu, the main thread's busy share while
// idle at the menu and during a jump (Chromium's own TaskDuration metric), and the pacing of
// the jump's frames (the times the page was handed them). Needs `make web` and
// scripts/setup.sh --test.
// Usage: bench/perf_web.mjs [IDLE_SECONDS]
import { flyJump, launchChromium, shownLength, sleep, startPractice, startServer, waitForScreen }
  from '../tests/browser/support.mjs';

const idleSeconds = Number(process.argv[2] || 20);
const loads = 5;

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(p / 100 * sorted.length))];
}
const median = (values) => percentile(values, 50);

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

// When the menu first shows, by the page's own clock (from the start of the navigation).
function noteTheMenu() {
  new MutationObserver((_, observer) => {
    if (document.getElementById('screen-text').textContent.includes('Your choice:')) {
      window.menuShownAt = performance.now();
      observer.disconnect();
    }
  }).observe(document, { subtree: true, childList: true, characterData: true });
}

const server = await startServer();
const browser = await launchChromium();
try {
  const page = await browser.context.newPage();
  await page.addInitScript(noteTheMenu);
  let downloaded = 0;
  const files = [];
  page.on('response', async (response) => {
    const size = (await response.body().catch(() => Buffer.alloc(0))).length;
    downloaded += size;
    files.push(`${new URL(response.url()).pathname} ${size}`);
  });
  const menuTimes = [];
  for (let load = 0; load < loads; ++load) {
    downloaded = 0;
    files.length = 0;
    await page.goto(server.url, { waitUntil: 'load' });
    await waitForScreen(page, /Your choice:/);
    menuTimes.push(await page.evaluate(() => window.menuShownAt));
    if (load === 0) {
      await page.waitForTimeout(500);
      console.log(`download: ${(downloaded / 1024).toFixed(0)} KiB in all (${files.join(', ')})`);
    }
  }
  console.log(`load to main menu: median ${median(menuTimes).toFixed(0)} ms, ` +
              `max ${Math.max(...menuTimes).toFixed(0)} ms (${loads} loads; the first one uncached)`);

  // The first key press starts the speaker (browsers allow sound only then), once a visit;
  // Shift types nothing.
  await page.keyboard.press('Shift');
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable', { timeDomain: 'timeTicks' });
  const idle = await busyShare(cdp, () => page.waitForTimeout(idleSeconds * 1000));
  console.log(`main thread busy, idle at the menu ${idleSeconds} s: ${(idle * 100).toFixed(2)} %`);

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
  server.stop();
}
