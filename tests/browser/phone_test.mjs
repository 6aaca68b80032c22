// SPDX-License-Identifier: GPL-2.0-or-later
// The page on a phone (touch emulation): the keys beside or below the picture in each layout,
// a practice jump flown by taps, a name typed on the device's keyboard, sound from the first
// tap. Each layout's screenshot goes to build/screens/ for review.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { RETRACE_MS, launchChromium, repository, shownLength, sleep, startServer, waitForScreen }
  from './support.mjs';

const screens = join(repository, 'build/screens');
const PHONE = { hasTouch: true, isMobile: true, deviceScaleFactor: 3 };
const LAYOUTS = [
  { name: 'portrait', viewport: { width: 390, height: 844 } },
  { name: 'landscape', viewport: { width: 844, height: 390 } },
];

let server;
before(async () => {
  server = await startServer();
  mkdirSync(screens, { recursive: true });
});
after(() => server?.stop());

async function tap(page, label) {
  const key = page.locator(`.keys button[aria-label="${label}"]`);
  await key.tap();
}

// Taps each character of `text` on the on-screen keys, then Enter.
async function tapAnswer(page, text) {
  for (const character of text) await tap(page, character);
  await tap(page, 'Enter');
}

// The picture and every key: inside the page, the keys clear of the picture, the picture 4:3.
async function checkLayout(page, viewport) {
  const picture = await page.locator('#display').boundingBox();
  assert.ok(Math.abs(picture.width / picture.height - 4 / 3) < 0.01, 'the picture is 4:3');
  const keys = await page.locator('.keys button').evaluateAll((buttons) =>
    buttons.map((b) => { const r = b.getBoundingClientRect(); return [b.textContent, r.x, r.y, r.width, r.height]; }));
  assert.ok(keys.length >= 8, `the keys are shown (${keys.length})`);
  for (const [label, x, y, width, height] of keys) {
    const overlaps = x < picture.x + picture.width && x + width > picture.x &&
                     y < picture.y + picture.height && y + height > picture.y;
    assert.ok(!overlaps, `key ${label} is not over the picture`);
    assert.ok(x >= 0 && y >= 0 && x + width <= viewport.width && y + height <= viewport.height - 28,
              `key ${label} is on the page above the controls`);
    assert.ok(width >= 40 && height >= 40, `key ${label} is large enough to tap (${width}x${height})`);
  }
  return picture;
}

for (const layout of LAYOUTS) test(`a phone held ${layout.name}: keys around the picture, a practice jump flown by taps`, async () => {
  const phone = await launchChromium({ ...PHONE, viewport: layout.viewport });
  try {
    const page = await phone.context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(server.url);
    await waitForScreen(page, /Your choice:/);
    const menuPicture = await checkLayout(page, layout.viewport);
    if (layout.name === 'portrait') {
      assert.ok(menuPicture.width >= layout.viewport.width - 1, 'the picture takes the whole width');
    } else {
      assert.ok(menuPicture.height >= layout.viewport.height - 28 - 1, 'the picture takes the whole height');
    }
    await page.screenshot({ path: join(screens, `page-phone-${layout.name}-menu.png`) });

    // The first tap lets the page sound.
    await tapAnswer(page, '3');
    assert.equal(await page.evaluate(() => window.skyleap.speaker.audio?.state), 'running');
    await waitForScreen(page, /FREE PRACTICE/);
    await tap(page, 'Enter');
    await waitForScreen(page, /Ready\.\.\./);
    await page.locator('.keys button[aria-label="T"]').waitFor();
    await checkLayout(page, layout.viewport);
    await page.screenshot({ path: join(screens, `page-phone-${layout.name}-jump.png`) });
    // Up starts the in-run, Up again takes off, T lands in telemark.
    await tap(page, '↑');
    await sleep(45 * RETRACE_MS);
    await tap(page, '↑');
    await sleep(100 * RETRACE_MS);
    await tap(page, 'T');
    const length = await shownLength(page);
    assert.ok(length > 40, `the tapped jump flew (${length} m)`);
    assert.deepEqual(errors, []);
  } finally {
    await phone.close();
  }
});

test('a name typed on the device\'s keyboard, and a key held for the game\'s repeat', async () => {
  const phone = await launchChromium({ ...PHONE, viewport: LAYOUTS[0].viewport });
  try {
    const page = await phone.context.newPage();
    await page.goto(server.url);
    await waitForScreen(page, /Your choice:/);
    await tapAnswer(page, '4');
    await waitForScreen(page, /plain ENTER stops/);
    await tap(page, 'Type letters');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'typed');
    // As a phone's keyboard types: text put into the focused input, no key events.
    await page.keyboard.insertText('Aino');
    await waitForScreen(page, /Aino/);
    await page.keyboard.insertText('ä');
    await tap(page, 'Enter');
    await tap(page, 'Enter');
    await waitForScreen(page, /1\. Ainoä[^]*Your choice:/);

    // A key held down repeats at the PC's rate (after 0.5 s, 10.9 a second) until let go.
    const box = await page.locator('.keys button[aria-label="7"]').boundingBox();
    const point = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
    await sleep(1000);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await sleep(300);
    const held = (await waitForScreen(page, /Your choice: (7+)/))[1].length;
    await sleep(300);
    const after = (await waitForScreen(page, /Your choice: (7+)/))[1].length;
    assert.ok(held >= 3 && held <= 9, `a key held for 1 s types 1 + about 5 repeats (${held})`);
    assert.equal(after, held, 'no repeat after the key is let go');
  } finally {
    await phone.close();
  }
});
