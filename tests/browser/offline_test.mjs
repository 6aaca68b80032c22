// SPDX-License-Identifier: GPL-2.0-or-later
// The page as an installed game: offline after the first visit, a new build taken whole, the
// manifest and icons, the server's compressed copies and its directory, and the page's ways
// out of every dead end (file://, Pause, Ctrl-Break, files written, a failed save, a damaged
// store, a second tab).
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { after, before, test } from 'node:test';

import { answer, launchChromium, practiceJump, repository, sleep, startServer, waitForScreen,
         webDir } from './support.mjs';

let server, browser;
before(async () => {
  server = await startServer();
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  server?.stop();
});

async function openPage(context, url = server.url) {
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  page.failures = [];
  page.on('response', (response) => {
    if (response.status() >= 400) page.failures.push(`${response.status()} ${response.url()}`);
  });
  await page.goto(url);
  await waitForScreen(page, /Your choice:/);
  return page;
}

// Runs `body` on a page of the shared browser, closed afterwards whatever happens (a page
// left open would keep the game's one tab).
async function withPage(body) {
  const page = await openPage(browser.context);
  try {
    await body(page);
  } finally {
    await page.close({ runBeforeUnload: false });
  }
}

// GET `path` from a server with `encoding` accepted: { status, headers, body }.
function get(base, path, encoding) {
  return new Promise((done, fail) => {
    const headers = encoding ? { 'Accept-Encoding': encoding } : {};
    request(new URL(path, base), { headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => done({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    }).on('error', fail).end();
  });
}

test('the server sends the precompressed copies a browser takes, and the WebAssembly type', async () => {
  const plain = readFileSync(join(webDir, 'skyleap.wasm'));
  const cases = [
    { accept: 'gzip, deflate, br', encoding: 'br', decode: brotliDecompressSync },
    { accept: 'gzip', encoding: 'gzip', decode: gunzipSync },
    { accept: 'br;q=0, gzip', encoding: 'gzip', decode: gunzipSync },
    { accept: '', encoding: undefined, decode: (body) => body },
  ];
  for (const { accept, encoding, decode } of cases) {
    const { status, headers, body } = await get(server.url, `skyleap.wasm?v=1`, accept);
    assert.equal(status, 200);
    assert.equal(headers['content-type'], 'application/wasm');
    assert.equal(headers['content-encoding'], encoding, `Accept-Encoding "${accept}"`);
    assert.ok(decode(body).equals(plain), `the program's bytes, ${encoding || 'as they are'}`);
  }
  const whole = (await get(server.url, 'skyleap.wasm', 'br')).body.length +
    (await get(server.url, 'skyleap.js', 'br')).body.length;
  assert.ok(whole < 400 * 1024, `the program compressed is under 400 KiB (${whole} bytes)`);
});

test('the server serves only files inside its directory: no symbolic link leads out', async () => {
  const outside = mkdtempSync(join(tmpdir(), 'skyleap-outside-'));
  const served = mkdtempSync(join(tmpdir(), 'skyleap-served-'));
  writeFileSync(join(outside, 'secret.txt'), 'not for the page');
  writeFileSync(join(served, 'index.html'), 'the page');
  symlinkSync(join(outside, 'secret.txt'), join(served, 'secret.txt'));
  symlinkSync(outside, join(served, 'elsewhere'));
  symlinkSync(join(served, 'index.html'), join(served, 'again.html'));
  const own = await startServer(served);
  try {
    for (const [path, status] of [['index.html', 200], ['again.html', 200], ['secret.txt', 404],
                                  ['elsewhere/secret.txt', 404], ['elsewhere/', 404],
                                  ['..%2f' + outside.split('/').pop() + '/secret.txt', 404]]) {
      assert.equal((await get(own.url, path)).status, status, path);
    }
  } finally {
    own.stop();
    rmSync(outside, { recursive: true, force: true });
    rmSync(served, { recursive: true, force: true });
  }
});

test('opened as a file, the page says it needs a web server and how', async () => {
  const page = await browser.context.newPage();
  await page.goto(pathToFileURL(join(webDir, 'index.html')).href);
  assert.match(await page.locator('#status').textContent(), /needs a web server: run `make web-play`/);
  await page.close();
});

test('installable: a manifest with icons, a favicon, no failed request; offline after the first visit', async () => {
  const page = await openPage(browser.context);
  await page.evaluate(() => navigator.serviceWorker.ready);
  const cdp = await page.context().newCDPSession(page);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  assert.deepEqual(page.failures, [], 'no request failed (the favicon among them)');

  await page.context().setOffline(true);
  try {
    await page.reload();
    await waitForScreen(page, /Your choice:/);
    const length = await practiceJump(page);
    assert.ok(length > 0, `a jump offline (${length} m)`);
    assert.deepEqual(page.errors, []);
  } finally {
    await page.context().setOffline(false);
    await page.close({ runBeforeUnload: false });
  }
});

test('a new build replaces the cached one at the next visit, and only a whole one', async () => {
  const copy = mkdtempSync(join(tmpdir(), 'skyleap-web-'));
  cpSync(webDir, copy, { recursive: true });
  const own = await startServer(copy);
  const fresh = await launchChromium();
  const build = (page) => page.evaluate(() => document.querySelector('meta[name="skyleap-build"]').content);
  // A build of its own: the page changed and renumbered, the worker's list following.
  const rebuild = (from, to, files) => {
    for (const name of files) {
      const path = join(copy, name);
      writeFileSync(path, readFileSync(path, 'utf8').replaceAll(from, to));
      rmSync(`${path}.br`, { force: true });
      rmSync(`${path}.gz`, { force: true });
    }
  };
  try {
    const page = await openPage(fresh.context, own.url);
    const first = await build(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    // Half a build: the page of a new one, the worker still listing the old page's digest.
    const second = 'b'.repeat(16);
    rebuild(first, second, ['index.html']);
    const { createHash } = await import('node:crypto');
    const digestOf = (name) => createHash('sha256').update(readFileSync(join(copy, name))).digest('hex');
    writeFileSync(join(copy, 'skyleap-sw.js'), readFileSync(join(copy, 'skyleap-sw.js'), 'utf8')
      .replaceAll(first, second));
    await page.reload();
    await waitForScreen(page, /Your choice:/);
    await sleep(1000);
    await page.reload();
    await waitForScreen(page, /Your choice:/);
    assert.equal(await build(page), first, 'a build whose files do not match its list is not taken');

    // The whole build: every digest as listed.
    const worker = readFileSync(join(copy, 'skyleap-sw.js'), 'utf8');
    const listed = JSON.parse(worker.match(/const FILES = (\{[^]*?\});/)[1]);
    listed['index.html'] = digestOf('index.html');
    writeFileSync(join(copy, 'skyleap-sw.js'),
                  worker.replace(/const FILES = \{[^]*?\};/, `const FILES = ${JSON.stringify(listed)};`));
    await page.reload();
    await waitForScreen(page, /Your choice:/);
    assert.equal(await build(page), first, 'the visit that finds the new build still plays the cached one');
    await page.evaluate((expected) => new Promise((done) => {
      const check = async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        const taken = (await caches.keys()).includes(`skyleap-${expected}`);
        if (taken && !registration.installing && !registration.waiting) done();
        else setTimeout(check, 50);
      };
      check();
    }), second);
    await page.reload();
    await waitForScreen(page, /Your choice:/);
    assert.equal(await build(page), second, 'the next visit plays the new build');
    assert.deepEqual(page.errors, []);
  } finally {
    await fresh.close();
    own.stop();
    rmSync(copy, { recursive: true, force: true });
  }
});

test('the Pause key holds a jump, as does hiding the tab; a key goes on', async () => {
  await withPage(async (page) => {
    await answer(page, '3');
    await waitForScreen(page, /FREE PRACTICE/);
    await page.keyboard.press('Enter');
    await waitForScreen(page, /Ready\.\.\./);
    await page.keyboard.press('ArrowUp');  // the in-run starts
    const frames = () => page.evaluate(() => window.skyleap.pictureTimes.length);
    for (const how of ['the Pause key', 'a hidden tab']) {
      await sleep(150);
      if (how === 'the Pause key') {
        await page.keyboard.press('Pause');
      } else {
        await page.evaluate(() => {
          Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
          document.dispatchEvent(new Event('visibilitychange'));
          delete document.hidden;
        });
      }
      await sleep(100);
      const held = await frames();
      await sleep(500);
      assert.equal(await frames(), held, `no frame while paused by ${how}`);
      assert.match(await page.locator('#status').textContent(), /Paused/);
      await page.keyboard.press('Shift');
      await sleep(100);
      assert.equal(await frames(), held, 'a key that types nothing leaves the pause alone');
      await page.keyboard.press('ArrowLeft');
      await sleep(300);
      assert.ok(await frames() > held + 10, `the jump goes on after ${how}`);
    }
    await page.keyboard.press('Escape');
    await page.close({ runBeforeUnload: false });
  });
});

test('the screens the game saves to files are offered as downloads', async () => {
  await withPage(async (page) => {
    await answer(page, '6');
    await waitForScreen(page, /HILLRECORDS/);
    await page.keyboard.press('s');
    await waitForScreen(page, /Screen saved in to file: RECORDS/);
    // The game names the file in lower case, as DOS did not care.
    const link = page.locator('#downloads a', { hasText: 'records' });
    const [download] = await Promise.all([page.waitForEvent('download'), link.click()]);
    assert.equal(download.suggestedFilename(), 'records');
    const saved = readFileSync(await download.path(), 'latin1');
    assert.match(saved, /HILLRECORDS/);
    await page.close({ runBeforeUnload: false });
  });
});

test('a save that fails keeps the records for another try, and a new run plays on from them', async () => {
  const fresh = await launchChromium();
  try {
    const page = await fresh.context.newPage();
    await page.addInitScript(() => {
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...args) {
        if (window.failSaves) throw new DOMException('the disk is full', 'QuotaExceededError');
        return put.apply(this, args);
      };
      window.failSaves = true;
    });
    await page.goto(server.url);
    await waitForScreen(page, /Your choice:/);
    await answer(page, '4');
    await waitForScreen(page, /plain ENTER stops/);
    await answer(page, 'Saara');
    await answer(page, '');
    await answer(page, '8');
    await page.waitForFunction(() => window.skyleap.state === 'ended');
    assert.match(await page.locator('#problem').textContent(), /could not be kept/);
    await page.locator('#again').click();
    await waitForScreen(page, /1\. Saara[^]*Your choice:/);
    await answer(page, '8');
    await page.waitForFunction(() => window.skyleap.state === 'ended');
    await page.evaluate(() => { window.failSaves = false; });
    await page.locator('#save-again').click();
    await page.waitForFunction(() => document.getElementById('status').textContent === 'The records are kept.');
    assert.ok(await page.locator('#save-again').isHidden());
    await page.reload();
    await waitForScreen(page, /1\. Saara[^]*Your choice:/);
  } finally {
    await fresh.close();
  }
});

test('a stored file the game cannot read is named, set aside, and the game starts without it', async () => {
  const fresh = await launchChromium();
  try {
    const page = await openPage(fresh.context);
    const stored = (name) => page.evaluate((key) => new Promise((done) => {
      indexedDB.open('skyleap', 1).onsuccess = ({ target }) => {
        const get = target.result.transaction('files').objectStore('files').get(key);
        get.onsuccess = () => done(get.result ? [...get.result] : null);
      };
    }), name);
    // A good top ten (the supplied one) and a damaged config.hob.
    const topten = [...readFileSync(join(repository, 'assets/topten.hob'))];
    await page.evaluate((good) => new Promise((done) => {
      indexedDB.open('skyleap', 1).onsuccess = ({ target }) => {
        const transaction = target.result.transaction('files', 'readwrite');
        transaction.objectStore('files').put(new Uint8Array(good), 'topten.hob');
        transaction.objectStore('files').put(new TextEncoder().encode('x\r\n'), 'config.hob');
        transaction.oncomplete = done;
      };
    }), topten);
    await page.reload();
    await page.waitForFunction(() => window.skyleap.state === 'ended');
    assert.equal(await page.evaluate(() => window.skyleap.exitCode), 106);
    assert.match(await page.locator('#problem').textContent(), /cannot read its stored file config\.hob/);
    await page.getByRole('button', { name: 'Start from the supplied config.hob' }).click();
    await waitForScreen(page, /Your choice:/);
    assert.deepEqual(await stored('damaged/config.hob'), [...Buffer.from('x\r\n')]);
    assert.equal(await stored('config.hob'), null);
    assert.deepEqual(await stored('topten.hob'), topten, 'the good file stays');
    assert.ok(await page.locator('#downloads a', { hasText: 'config.hob.damaged' }).isVisible());
    await page.close({ runBeforeUnload: false });
  } finally {
    await fresh.close();
  }
});

test('a second tab says the game is open elsewhere, and starts once the first is closed', async () => {
  const fresh = await launchChromium();
  try {
    const first = await openPage(fresh.context);
    const second = await fresh.context.newPage();
    await second.goto(server.url);
    await second.waitForFunction(() => window.skyleap.state === 'elsewhere');
    assert.match(await second.locator('#final-text').textContent(), /open in another tab/);
    await first.close({ runBeforeUnload: false });
    await waitForScreen(second, /Your choice:/);
  } finally {
    await fresh.close();
  }
});

// The page paints here (no worker), so that the test can read the canvas.
test('the cursor blinks, changed 8.75 times a second, with no animation', async () => {
  const page = await browser.context.newPage();
  await page.addInitScript(() => { delete HTMLCanvasElement.prototype.transferControlToOffscreen; });
  try {
    await page.goto(server.url);
    await waitForScreen(page, /Your choice:/);
    const seen = await page.evaluate(() => new Promise((done) => {
      const context = document.getElementById('cursor').getContext('2d');
      const states = new Set();
      const look = setInterval(() => states.add(context.getImageData(0, 0, 1, 1).data.join()), 20);
      const turns = window.skyleap.cursorTurns;
      setTimeout(() => {
        clearInterval(look);
        done({ turns: window.skyleap.cursorTurns - turns, states: states.size,
               animations: document.getAnimations().length });
      }, 2000);
    }));
    assert.equal(seen.animations, 0);
    assert.ok(seen.turns >= 16 && seen.turns <= 19, `17.5 changes in 2 s (${seen.turns})`);
    assert.equal(seen.states, 2, 'the cursor is drawn and taken away');
    // Over the cursor's cell: the last two lines of the cell where the prompt waits.
    const [picture, mark] = await Promise.all(['#display', '#cursor'].map((id) => page.locator(id).boundingBox()));
    const { column, row } = await page.evaluate(() => window.skyleap.cursor);
    assert.ok(Math.abs(mark.x - picture.x - column * picture.width / 80) < 1, 'in the cursor\'s column');
    assert.ok(Math.abs(mark.y - picture.y - (row * 16 + 14) * picture.height / 400) < 1, 'on its cell\'s last lines');
    assert.ok(Math.abs(mark.width - picture.width / 80) < 1 && Math.abs(mark.height - 2 * picture.height / 400) < 1,
              'a cell wide, two of its sixteen lines high');
  } finally {
    await page.close({ runBeforeUnload: false });
  }
});
