#!/usr/bin/env node
// SPDX-License-Identifier: GPL-2.0-or-later
// The last step of `make web`: the icons and the manifest, the build's number written into the
// page and its service worker (with the digest of every file it caches), and a gzip and a
// brotli copy of each file that compresses, which scripts/serve_web.mjs sends when asked.
// Usage: finish_web.mjs WEB_DIRECTORY ICON_DIRECTORY
import { createHash } from 'node:crypto';
import { readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const [webDir, iconDir] = process.argv.slice(2);
if (!webDir || !iconDir) {
  console.error('usage: finish_web.mjs WEB_DIRECTORY ICON_DIRECTORY');
  process.exit(2);
}

const PROGRAM_FILES = ['skyleap.js', 'skyleap.wasm', 'skyleap-page.js', 'skyleap-painter.js',
                       'skyleap-touch.js'];
const ICON_SIZES = [48, 64, 128, 256];
const FAVICON_SIZES = [16, 32, 48];
const COMPRESSED = /\.(html|js|wasm|webmanifest|ico)$/;

const read = (name) => readFileSync(join(webDir, name));
const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');
const iconPng = (size) => {
  try {
    return readFileSync(join(iconDir, `${size}x${size}`, 'apps', 'skyleap.png'));
  } catch (error) {
    console.error(`finish_web.mjs: the ${size}x${size} icon is missing in ${iconDir} (${error.code})`);
    process.exit(1);
  }
};

// An .ico holding PNG images, as every current browser reads it.
function favicon(sizes) {
  const images = sizes.map(iconPng);
  const header = Buffer.alloc(6 + 16 * images.length);
  header.writeUInt16LE(1, 2);
  header.writeUInt16LE(images.length, 4);
  let offset = header.length;
  images.forEach((png, i) => {
    const entry = 6 + 16 * i;
    header[entry] = sizes[i] % 256;
    header[entry + 1] = sizes[i] % 256;
    header.writeUInt16LE(1, entry + 4);    // colour planes
    header.writeUInt16LE(32, entry + 6);   // bits a pixel
    header.writeUInt32LE(png.length, entry + 8);
    header.writeUInt32LE(offset, entry + 12);
    offset += png.length;
  });
  return Buffer.concat([header, ...images]);
}

const manifest = {
  name: "Hobrik's Skyleap",
  short_name: 'Skyleap',
  description: 'Ski jumping on fifteen hills: a cup, a team competition and free practice.',
  start_url: './',
  scope: './',
  display: 'fullscreen',
  background_color: '#000000',
  theme_color: '#000000',
  icons: ICON_SIZES.map((size) => ({ src: `icon-${size}.png`, sizes: `${size}x${size}`, type: 'image/png' })),
};

const files = new Map();  // name -> bytes, as served
for (const size of ICON_SIZES) files.set(`icon-${size}.png`, iconPng(size));
files.set('favicon.ico', favicon(FAVICON_SIZES));
files.set('manifest.webmanifest', Buffer.from(`${JSON.stringify(manifest, null, 2)}\n`));
for (const name of PROGRAM_FILES) files.set(name, read(name));

// The build is named by what it serves.
const template = read('index.html').toString();
const whole = createHash('sha256').update(template);
for (const [name, bytes] of files) whole.update(name).update(bytes);
const build = whole.digest('hex').slice(0, 16);
const page = template.replaceAll('@BUILD@', build)
  .replaceAll('@PROGRAM_BYTES@', String(files.get('skyleap.wasm').length));
files.set('index.html', Buffer.from(page));

const digests = Object.fromEntries([...files].map(([name, bytes]) => [name, sha256(bytes)]));
const worker = read('skyleap-sw.js').toString().replaceAll('@BUILD@', build)
  .replace('@FILES@', JSON.stringify(digests, null, 2).replaceAll('\n', '\n  '));
files.set('skyleap-sw.js', Buffer.from(worker));

for (const [name, bytes] of files) {
  writeFileSync(join(webDir, name), bytes);
  for (const [suffix, compress] of [
    ['.gz', () => gzipSync(bytes, { level: 9 })],
    ['.br', () => brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } })],
  ]) {
    const path = join(webDir, name + suffix);
    rmSync(path, { force: true });
    if (!COMPRESSED.test(name)) continue;
    const packed = compress();
    if (packed.length < bytes.length) writeFileSync(path, packed);
  }
}
console.log(`build ${build}: ${files.size} files in ${webDir}`);
