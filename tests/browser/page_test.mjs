// SPDX-License-Identifier: GPL-2.0-or-later
// The browser game in Chromium, played as a player plays it: the menu, a practice jump, the
// picture on the canvas, the records kept across a reload, Ctrl-Break and a new start, and a
// browser window that cannot store anything.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { decodePng } from './png.mjs';
import { answer, launchChromium, practiceJump, repository, RETRACE_MS, screenText, sleep,
         startPractice, startServer, waitForScreen, webDir } from './support.mjs';

let server, browser;
before(async () => {
  server = await startServer();
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  server?.stop();
});

// `prepare` runs in the page before its scripts.
async function openPage(context = browser.context, prepare = null) {
  const page = await context.newPage();
  if (prepare) await page.addInitScript(prepare);
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.errors = errors;
  await page.goto(server.url);
  await waitForScreen(page, /Your choice:/);
  return page;
}

async function canvasPicture(page) {
  return decodePng(await page.locator('#screen').screenshot());
}

// How often each colour appears in the part [x0, x1) x [y0, y1) (fractions of the picture).
function colourShares(picture, [x0, y0, x1, y1]) {
  const counts = new Map();
  let total = 0;
  for (let y = Math.floor(y0 * picture.height); y < y1 * picture.height; ++y) {
    for (let x = Math.floor(x0 * picture.width); x < x1 * picture.width; ++x) {
      const colour = picture.rgb(x, y);
      counts.set(colour, (counts.get(colour) || 0) + 1);
      ++total;
    }
  }
  return new Map([...counts].map(([colour, count]) => [colour, count / total]));
}

// The colours of a hill picture's colour table as the VGA shows them (6 bits a component).
function hillColours(name) {
  const file = readFileSync(join(repository, 'assets', name));
  const table = file.subarray(file.length - 768);
  const colours = new Set();
  const scale = (v) => ((v >> 2) << 2) | ((v >> 2) >> 4);
  for (let i = 0; i < 256; ++i) {
    colours.add((scale(table[3 * i]) << 16) | (scale(table[3 * i + 1]) << 8) | scale(table[3 * i + 2]));
  }
  return colours;
}

// The picture is painted by the page's worker, or by the page itself where the browser cannot
// hand a canvas to a worker.
const painters = [
  { where: 'by its worker', prepare: null },
  { where: 'by the page, without a canvas for a worker',
    prepare: () => { delete HTMLCanvasElement.prototype.transferControlToOffscreen; } },
];
for (const painter of painters) test(
  `the main menu in the PC colours, a practice jump on its hill picture, and its length (painted ${painter.where})`,
  async () => {
  const page = await openPage(browser.context, painter.prepare);
  const menu = await screenText(page);
  for (const line of ['1 - Hobrik\'s Cup', '3 - Free Practice', '8 - Exit to Dos', '=== TOP TEN ===']) {
    assert.ok(menu.includes(line), `the menu shows "${line}"`);
  }
  const picture = await canvasPicture(page);
  assert.ok(Math.abs(picture.width / picture.height - 4 / 3) < 0.01, 'the screen is shown 4:3');
  assert.equal(await page.locator('#keys-a').isVisible(), false, 'no on-screen keys without touch');
  if (!painter.prepare) {
    mkdirSync(join(repository, 'build/screens'), { recursive: true });
    await page.screenshot({ path: join(repository, 'build/screens/page-desktop-menu.png') });
  }
  // The top ten stands on cyan (0x00AAAA), the players on magenta (0xAA00AA).
  assert.ok(colourShares(picture, [0.52, 0.5, 0.97, 0.95]).get(0x00aaaa) > 0.5, 'the top ten panel');
  assert.ok(colourShares(picture, [0.52, 0.1, 0.97, 0.34]).get(0xaa00aa) > 0.5, 'the players panel');

  await answer(page, '3');
  await waitForScreen(page, /FREE PRACTICE/);
  await page.keyboard.press('Enter');
  await waitForScreen(page, /Ready\.\.\./);
  const frame = await canvasPicture(page);
  const table = hillColours('hill00.pcx');
  const shares = colourShares(frame, [0, 0, 1, 1]);
  const outside = [...shares].filter(([colour]) => !table.has(colour)).reduce((sum, [, s]) => sum + s, 0);
  assert.ok(shares.size >= 8, `the hill picture has its colours (${shares.size} seen)`);
  assert.ok(outside < 0.01, `every pixel is a colour of the hill's table (${outside} are not)`);
  await page.keyboard.press('Escape');
  await page.keyboard.press('Escape');
  await page.keyboard.press('Escape');
  await waitForScreen(page, /Your choice:/);

  const length = await practiceJump(page);
  assert.ok(length > 0, `the jump has a length (${length} m)`);
  assert.deepEqual(page.errors, []);
  await page.close({ runBeforeUnload: false });
});

// The supplied settings beep at an early take-off. Its 15 ms beep once left the jumper drawn
// only while the display was in retrace: every frame of the flight showed him erased.
test('after an early take-off every frame of the flight shows the jumper', async () => {
  const page = await openPage();
  await startPractice(page);
  await page.keyboard.press('ArrowUp');  // the in-run starts
  const start = Date.now();
  // Up counts from 15 m before the edge (0.4 s in); the first one taken there is early.
  await sleep(27 * RETRACE_MS);
  for (let i = 0; i < 6; ++i) {
    await page.keyboard.press('ArrowUp');
    await sleep(35);
  }
  const landed = async () => (await screenText(page)).includes('Length:');
  const withoutSkis = [];
  let shots = 0;
  while (!(await landed()) && Date.now() - start < 10000) {
    if (Date.now() - start < 1000) continue;  // the edge comes about 0.8 s in, the beeps before it
    const picture = await canvasPicture(page);
    if (await landed()) break;  // the run-out's first frame, without a jumper, may be in it
    ++shots;
    let skis = false;
    for (let y = 0; y < picture.height && !skis; ++y) {
      for (let x = 0; x < picture.width && !skis; ++x) skis = picture.rgb(x, y) === 0x55ff55;
    }
    if (!skis) withoutSkis.push(shots);
  }
  assert.ok(shots >= 3, `pictures of the flight taken (${shots})`);
  assert.deepEqual(withoutSkis, [], `the jumper's skis (light green) are in every picture of the flight`);
  assert.deepEqual(page.errors, []);
  await page.close({ runBeforeUnload: false });
});

// F1 holds the game and shows the keys over the picture; the next key only takes them away.
test('F1 shows the keys until the next key, which the game does not see; at Ready... the status line says so', async () => {
  const page = await openPage();
  const helpShown = () => page.locator('#help').isVisible();
  const statusLine = () => page.locator('#status').textContent();
  await page.keyboard.press('F1');
  await page.locator('#help').waitFor({ state: 'visible' });
  assert.match(await page.locator('#help').textContent(), /The keys[^]*Up takes off[^]*Ctrl-Break/);
  assert.match(await statusLine(), /Paused/);
  await page.keyboard.press('7');
  await page.locator('#help').waitFor({ state: 'hidden' });
  await sleep(200);
  assert.match(await screenText(page), /Your choice: {2}/, 'the key that took the keys away was not typed');
  assert.doesNotMatch(await statusLine(), /Paused|F1/);

  await startPractice(page);
  await page.waitForFunction(() => /F1 shows the keys/.test(document.getElementById('status').textContent));
  await page.keyboard.press('F1');
  await page.locator('#help').waitFor({ state: 'visible' });
  await sleep(100);
  mkdirSync(join(repository, 'build/screens'), { recursive: true });
  await page.screenshot({ path: join(repository, 'build/screens/page-help-over-jump.png') });
  // Over the jump the keys stand inside the picture.
  const [box, picture] = await Promise.all(['#help', '#display'].map((id) => page.locator(id).boundingBox()));
  assert.ok(box.x >= picture.x && box.x + box.width <= picture.x + picture.width &&
            box.y >= picture.y && box.y + box.height <= picture.y + picture.height,
            `the keys fit the picture (${JSON.stringify(box)} in ${JSON.stringify(picture)})`);
  await page.keyboard.press('ArrowUp');  // takes the keys away, and does not start the in-run
  await page.locator('#help').waitFor({ state: 'hidden' });
  await sleep(300);
  assert.match(await screenText(page), /Ready\.\.\./, 'the jump still waits');
  assert.match(await statusLine(), /F1 shows the keys/);
  // The page's own button does what F1 does.
  await page.locator('#show-help').click();
  await page.locator('#help').waitFor({ state: 'visible' });
  await page.keyboard.press('Escape');
  await page.locator('#help').waitFor({ state: 'hidden' });
  assert.equal(await helpShown(), false);
  await page.keyboard.press('ArrowUp');  // the in-run starts: no more hint
  await page.waitForFunction(() => !/F1/.test(document.getElementById('status').textContent));
  assert.deepEqual(page.errors, []);
  await page.close({ runBeforeUnload: false });
});

// With the page's sound off, the early take-off's 15 ms beep is seen beside the picture.
test('a tone not heard shows the speaker mark beside the picture, for 0.3 s at least', async () => {
  const page = await openPage();
  await page.locator('#sound').click();
  assert.equal(await page.locator('#sound').textContent(), 'Sound off');
  await startPractice(page);
  await page.evaluate(() => {
    const mark = document.getElementById('speaker-mark');
    window.markChanges = [];
    new MutationObserver(() => window.markChanges.push([performance.now(), mark.hidden]))
      .observe(mark, { attributes: true, attributeFilter: ['hidden'] });
  });
  await page.keyboard.press('ArrowUp');
  await sleep(27 * RETRACE_MS);
  await page.keyboard.press('ArrowUp');  // early: the game beeps
  await page.locator('#speaker-mark').waitFor({ state: 'visible', timeout: 3000 });
  const [mark, picture] = await Promise.all(['#speaker-mark', '#display'].map((id) => page.locator(id).boundingBox()));
  const apart = mark.x >= picture.x + picture.width || mark.x + mark.width <= picture.x ||
                mark.y >= picture.y + picture.height || mark.y + mark.height <= picture.y;
  assert.ok(apart, `the mark is beside the picture (${JSON.stringify(mark)}, ${JSON.stringify(picture)})`);
  await page.locator('#speaker-mark').waitFor({ state: 'hidden', timeout: 3000 });
  const changes = await page.evaluate(() => window.markChanges);
  assert.deepEqual(changes.map(([, hidden]) => hidden).slice(0, 2), [false, true]);
  assert.ok(changes[1][0] - changes[0][0] >= 290, `shown ${changes[1][0] - changes[0][0]} ms`);
  assert.ok(await page.evaluate(() => window.skyleap.tones.includes(0)), 'the beep ended');
  assert.deepEqual(page.errors, []);
  await page.close({ runBeforeUnload: false });
});

test('a setting and a player entered, left with choice 8, are there after a reload', async () => {
  const page = await openPage();
  await answer(page, '5');
  const before = await waitForScreen(page, /leaves a trail during flight\.+ (On|Off)/);
  const changed = before[1] === 'On' ? 'Off' : 'On';
  await answer(page, '1');
  await waitForScreen(page, new RegExp(`leaves a trail during flight\\.+ ${changed}`));
  await answer(page, '');
  await waitForScreen(page, /Your choice:/);
  await answer(page, '4');
  await waitForScreen(page, /plain ENTER stops/);
  await answer(page, 'Anneli');
  await answer(page, '');
  await waitForScreen(page, /1\. Anneli[^]*Your choice:/);
  await answer(page, '8');
  await page.waitForFunction(() => window.skyleap.state === 'ended');
  assert.equal(await page.evaluate(() => window.skyleap.exitCode), 0);
  const farewell = await page.locator('#final-text').textContent();
  assert.ok(farewell.trim().length > 0, 'the final text screen is on the page');
  assert.ok(await page.locator('#again').isVisible(), 'a new start is offered');

  await page.reload();
  await waitForScreen(page, /1\. Anneli[^]*Your choice:/);
  await answer(page, '5');
  await waitForScreen(page, new RegExp(`leaves a trail during flight\\.+ ${changed}`));
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('Ctrl+Pause interrupts the game, the page asks before leaving a run, and it starts again', async () => {
  const page = await openPage();
  let asked = false;
  page.on('dialog', async (dialog) => {
    asked = dialog.type() === 'beforeunload';
    await dialog.dismiss();
  });
  await page.keyboard.press('4');  // a key first: browsers ask only on pages the player used
  await page.close({ runBeforeUnload: true });
  await new Promise((done) => setTimeout(done, 300));
  assert.ok(asked, 'closing the tab during a run asks first');
  await page.close({ runBeforeUnload: false });  // the tab stayed: one tab plays at a time

  const second = await openPage();
  await second.keyboard.press('Control+Pause');
  await second.waitForFunction(() => window.skyleap.state === 'ended');
  assert.equal(await second.evaluate(() => window.skyleap.exitCode), 255);
  await second.locator('#again').click();
  await waitForScreen(second, /Your choice:/);
  // The page's button asks first; Enter takes the default, back to the game.
  await second.locator('#break').click();
  await second.locator('#ask-break').waitFor({ state: 'visible' });
  assert.equal(await second.evaluate(() => document.activeElement.textContent), 'Back to the game');
  await second.keyboard.press('Enter');
  await second.locator('#ask-break').waitFor({ state: 'hidden' });
  await answer(second, '4');
  await waitForScreen(second, /plain ENTER stops/);
  assert.equal(await second.evaluate(() => window.skyleap.state), 'running');
  await second.locator('#break').click();
  await second.getByRole('button', { name: 'End the game' }).click();
  await second.waitForFunction(() => window.skyleap.state === 'ended');
  assert.equal(await second.evaluate(() => window.skyleap.exitCode), 255);
  assert.deepEqual(second.errors, []);
  await second.close();
});

test('the keys the game does not use stay with the browser', async () => {
  const page = await openPage();
  const taken = await page.evaluate(() => [
    ['F5'], ['F11'], ['F12'], ['Tab'], ['r', { ctrlKey: true }], ['ArrowUp'], ['F10'], ['a'], ['Escape'],
  ].map(([key, modifiers]) => {
    const event = new KeyboardEvent('keydown', { key, cancelable: true, ...modifiers });
    window.dispatchEvent(event);
    return event.defaultPrevented;
  }));
  assert.deepEqual(taken, [false, false, false, false, false, true, true, true, true]);
  await page.close({ runBeforeUnload: false });
});

test('the speaker beeps, letters of code page 437 reach the game, and a held key repeats', async () => {
  const page = await openPage();
  await answer(page, '4');
  await waitForScreen(page, /plain ENTER stops/);
  // No first name: the game beeps (2000 Hz, a square wave once a key has allowed sound).
  await page.evaluate(() => { window.skyleap.tones.length = 0; });
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.skyleap.tones.join() === '2000,0');
  assert.deepEqual(await page.evaluate(() => [window.skyleap.speaker.oscillator.type,
                                              window.skyleap.speaker.audio.state]),
                   ['square', 'running']);
  // A second of silence suspends the audio; the next beep wakes it.
  await page.waitForFunction(() => window.skyleap.speaker.audio.state === 'suspended', null, { timeout: 3000 });
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.skyleap.tones.join() === '2000,0,2000,0');
  assert.equal(await page.evaluate(() => window.skyleap.speaker.audio.state), 'running');
  assert.equal(await page.evaluate(() => window.skyleap.speakerMarks), 0, 'a tone heard is not marked');
  // As a Finnish or German keyboard types them: keys whose DOM key is the letter itself.
  const input = await page.context().newCDPSession(page);
  for (const [letter, code] of [['J', 'KeyJ'], ['ä', 'Quote'], ['r', 'KeyR'], ['ö', 'Semicolon']]) {
    await input.send('Input.dispatchKeyEvent', { type: 'keyDown', key: letter, code, text: letter });
    await input.send('Input.dispatchKeyEvent', { type: 'keyUp', key: letter, code });
  }
  await waitForScreen(page, /1\. Järö/);
  // A held key repeats at the PC's rate (after 0.5 s, 10.9 a second), and stops when let go.
  await page.keyboard.down('x');
  await new Promise((done) => setTimeout(done, 1000));
  await page.keyboard.up('x');
  await new Promise((done) => setTimeout(done, 300));
  const held = (await waitForScreen(page, /1\. Järö(x+)/))[1].length;
  await new Promise((done) => setTimeout(done, 300));
  const after = (await waitForScreen(page, /1\. Järö(x+)/))[1].length;
  assert.ok(held >= 3 && held <= 9, `a key held for 1 s types 1 + about 5 repeats (${held})`);
  assert.equal(after, held, 'no repeat after the key is let go');
  await page.close({ runBeforeUnload: false });
});

test('without IndexedDB the game runs on the supplied files and says records are not kept', async () => {
  const context = await browser.context.browser()?.newContext() ?? browser.context;
  const page = await context.newPage();
  await page.addInitScript(() => {
    Object.defineProperty(window, 'indexedDB', { get() { throw new DOMException('no storage', 'SecurityError'); } });
  });
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(server.url);
  await waitForScreen(page, /Your choice:/);
  assert.match(await page.locator('#notice').textContent(), /Records will not be kept/);
  await answer(page, '8');
  await page.waitForFunction(() => window.skyleap.state === 'ended');
  assert.equal(await page.evaluate(() => window.skyleap.exitCode), 0);
  assert.deepEqual(errors, []);
  await page.close();
});

// Without the service worker, which would answer from its cache before any route.
test('a program that cannot be fetched is said on the page, with a new start', async () => {
  const fresh = await launchChromium({ serviceWorkers: 'block' });
  try {
    const page = await fresh.context.newPage();
    await page.route('**/skyleap.wasm?*', (route) => route.fulfill({ status: 404, body: '' }));
    await page.goto(server.url);
    await page.waitForFunction(() => window.skyleap.state === 'failed');
    assert.match(await page.locator('#status').textContent(), /The game stopped: .*skyleap\.wasm: 404/);
    await page.unroute('**/skyleap.wasm?*');
    await page.locator('#again').click();
    await waitForScreen(page, /Your choice:/);
  } finally {
    await fresh.close();
  }
});

test('a program served with another type than WebAssembly\'s still starts, its progress shown', async () => {
  const fresh = await launchChromium({ serviceWorkers: 'block' });
  try {
    const page = await fresh.context.newPage();
    await page.addInitScript(() => {
      window.statusTexts = [];
      new MutationObserver(() => window.statusTexts.push(document.getElementById('status').textContent))
        .observe(document, { subtree: true, childList: true, characterData: true });
    });
    await page.route('**/skyleap.wasm?*', async (route) => {
      const response = await route.fetch();
      await route.fulfill({ response, headers: { ...response.headers(), 'content-type': 'application/octet-stream' } });
    });
    await page.goto(server.url);
    await waitForScreen(page, /Your choice:/);
    const shown = await page.evaluate(() => window.statusTexts);
    const bytes = statSync(join(webDir, 'skyleap.wasm')).size;
    const kib = Math.round(bytes / 1024);
    assert.ok(shown.some((text) => new RegExp(`^Loading the game: \\d+ of ${kib} KiB$`).test(text)),
              `the page counted the program's bytes (${shown.join(' | ')})`);
    assert.ok(shown.includes(`Loading the game: ${kib} of ${kib} KiB`), 'up to the last one');
  } finally {
    await fresh.close();
  }
});
