#!/usr/bin/env node
// SPDX-License-Identifier: GPL-2.0-or-later
// Serves the browser game (build/web) on http://127.0.0.1:PORT/ for `make web-play` and the
// browser tests: plain files, the types a browser needs to run WebAssembly, nothing else.
// Usage: serve_web.mjs DIRECTORY [PORT]   (PORT 0 picks a free one; the address is printed)
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.css': 'text/css; charset=utf-8', '.png': 'image/png',
};

const [directory, portText = '8000'] = process.argv.slice(2);
if (!directory) {
  console.error('usage: serve_web.mjs DIRECTORY [PORT]');
  process.exit(2);
}
const root = resolve(directory);
const port = Number(portText);
if (!Number.isInteger(port) || port < 0 || port > 65535) {
  console.error(`serve_web.mjs: ${portText} is not a port number`);
  process.exit(2);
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
  if (!file.startsWith(root + sep) || (request.method !== 'GET' && request.method !== 'HEAD')) {
    response.writeHead(404).end();
    return;
  }
  try {
    const body = await readFile(file);
    response.writeHead(200, {
      'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
      'Content-Length': body.length,
      'Cache-Control': 'no-cache',
    });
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
