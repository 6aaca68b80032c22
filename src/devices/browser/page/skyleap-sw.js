// SPDX-License-Identifier: GPL-2.0-or-later
// The page's service worker: it keeps every file of one build in a cache of that build, so
// that the game starts with no network after the first visit. A new build is taken in whole
// or not at all (each file is checked against the build's list of digests), and replaces the
// cached one at the next visit. `make web` writes the build and its files in here.
'use strict';

const BUILD = '@BUILD@';
const FILES = @FILES@;  // name -> SHA-256 of its bytes, hex
const CACHE = `skyleap-${BUILD}`;
// A page of the build before stays served from its own cache until it is closed.
const KEPT_BUILDS = 2;

async function digest(bytes) {
  const hash = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return [...hash].map((b) => b.toString(16).padStart(2, '0')).join('');
}

// Fetches every file of this build; the cache is filled only once all of them have come as
// they should, so a server caught half way through an update leaves the old build in use.
async function takeBuild() {
  const responses = await Promise.all(Object.entries(FILES).map(async ([name, expected]) => {
    const response = await fetch(new Request(name, { cache: 'no-cache' }));
    if (!response.ok) throw new Error(`${name}: ${response.status}`);
    const bytes = await response.clone().arrayBuffer();
    if (await digest(bytes) !== expected) throw new Error(`${name} is not of build ${BUILD}`);
    return [name, response];
  }));
  const cache = await caches.open(CACHE);
  await Promise.all(responses.map(([name, response]) => cache.put(name, response)));
}

self.addEventListener('install', (event) => {
  event.waitUntil(takeBuild().then(() => self.skipWaiting(), async (error) => {
    await caches.delete(CACHE);  // tried again at the next visit
    throw error;
  }));
});

// Only the newest builds stay: this one, and the one a page opened before may still use.
self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    const builds = (await caches.keys()).filter((name) => name.startsWith('skyleap-'));
    const others = builds.filter((name) => name !== CACHE);
    for (const name of others.slice(0, Math.max(0, others.length - (KEPT_BUILDS - 1)))) {
      await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The page itself from this build; a file asked for with ?v=BUILD from the cache of that
// build; anything else (or anything missing) from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  if (!url.pathname.startsWith(scope.pathname)) return;
  let name = url.pathname.slice(scope.pathname.length) || 'index.html';
  if (request.mode === 'navigate') name = 'index.html';
  const build = url.searchParams.get('v');
  const cacheName = build ? `skyleap-${build}` : CACHE;
  event.respondWith((async () => {
    const kept = await caches.has(cacheName) && await (await caches.open(cacheName)).match(name);
    return kept || fetch(request);
  })());
});
