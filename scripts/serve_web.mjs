#!/usr/bin/env node
// SPDX-License-Identifier: GPL-2.0-or-later
// Serves the browser game (build/web) on http://127.0.0.1:PORT/ for `make web-play` and the
// browser tests: plain files, the types a browser needs to run WebAssembly, the precompressed
// copies `make web` writes (brotli or gzip, when the browser takes them), nothing else. Only
// files inside the directory are served: a symbolic link that leads out of it is not followed.
// Usage: serve_web.mjs DIRECTORY [PORT]   (PORT 0 picks a free one; the address is printed)
import { createServer } from 'node:http';
import { readFile, realpath, stat } from 'node:fs/promises';
import { realpathSync } from 'node:fs';
import { extname, join, normalize, sep } from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.css': 'text/css; charset=utf-8', '.png': 'image/png', '.ico': 'image/x-icon',
  '.webmanifest': 'application/manifest+json',
};
// The encodings of the precompressed copies, best first, with their files' suffixes.
const ENCODINGS = [['br', '.br'], ['gzip', '.gz']];

const [directory, portText = '8000'] = process.argv.slice(2);
if (!directory) {
  console.error('usage: serve_web.mjs DIRECTORY [PORT]');
  process.exit(2);
}
let root;
try {
  root = realpathSync(directory);
} catch (error) {
  console.error(`serve_web.mjs: ${directory}: ${error.code}`);
  process.exit(2);
}
const port = Number(portText);
if (!Number.isInteger(port) || port < 0 || port > 65535) {
  console.error(`serve_web.mjs: ${portText} is not a port number`);
  process.exit(2);
}

// The encodings the request takes (Accept-Encoding, "q=0" refusing one).
function accepted(header = '') {
  const taken = new Set();
  for (const part of header.split(',')) {
    const [name, ...parameters] = part.trim().toLowerCase().split(';');
    const q = parameters.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) taken.add(name);
  }
  return taken;
}

// The file to send for `file`: a regular file whose real path lies inside the directory.
async function inside(file) {
  try {
    const real = await realpath(file);
    if (!real.startsWith(root + sep)) return null;
    const info = await stat(real);
    return info.isFile() ? { path: real, info } : null;
  } catch {
    return null;
  }
}

const server = createServer(async (request, response) => {
  let path;
  try {
    path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  } catch {
    response.writeHead(400).end();
    return;
  }
  if (path.endsWith('/')) path += 'index.html';
  const file = normalize(join(root, path));
  if (!file.startsWith(root + sep) || path.includes('\0') ||
      (request.method !== 'GET' && request.method !== 'HEAD')) {
    response.writeHead(404).end();
    return;
  }
  const plain = await inside(file);
  if (!plain) {
    response.writeHead(404).end();
    return;
  }
  let sent = plain, encoding = null;
  const taken = accepted(request.headers['accept-encoding']);
  for (const [name, suffix] of ENCODINGS) {
    // A copy older than its file is left: the file was changed after `make web`.
    const packed = taken.has(name) && await inside(file + suffix);
    if (packed && packed.info.mtimeMs >= plain.info.mtimeMs) {
      sent = packed;
      encoding = name;
      break;
    }
  }
  const tag = `"${sent.info.size.toString(16)}-${Math.floor(sent.info.mtimeMs).toString(16)}${encoding ? `-${encoding}` : ''}"`;
  const headers = {
    'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
    'Cache-Control': 'no-cache',
    'ETag': tag,
    'Vary': 'Accept-Encoding',
  };
  if (encoding) headers['Content-Encoding'] = encoding;
  if (request.headers['if-none-match'] === tag) {
    response.writeHead(304, headers).end();
    return;
  }
  try {
    const body = await readFile(sent.path);
    response.writeHead(200, { ...headers, 'Content-Length': body.length });
    response.end(request.method === 'HEAD' ? undefined : body);
  } catch {
    response.writeHead(404).end();
  }
});
server.on('error', (error) => {
  console.error(`serve_web.mjs: ${error.message}`);
  process.exit(1);
});
server.listen(port, '127.0.0.1', () => {
  console.log(`Hobrik's Skyleap: http://127.0.0.1:${server.address().port}/`);
});
