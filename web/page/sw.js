// The page's service worker: keeps one whole build of the site (page, game's .js, .wasm and .data,
// manifest, icons) in a cache named after that build, and answers every request of the site from it, so
// the game starts without a network. A new build's worker fetches all of its files, checks each against
// the digest written here, and waits; the page hands over to it at its next start, before any file of
// the old build loads, so one start never mixes two builds. Written into the site by
// web/service-worker.mjs, which fills in BUILD and FILES.
"use strict";

const BUILD = "@BUILD@";
// Site-relative name -> SHA-256 (hex) of the bytes this build serves.
const FILES = @FILES@;
const CACHE = "zorel-cubes-" + BUILD;
const PREFIX = "zorel-cubes-";

async function hex(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", buffer));
  return Array.from(digest, (b) => b.toString(16).padStart(2, "0")).join("");
}

async function fetchChecked(name) {
  // Past the HTTP cache, which may still hold a file of another build.
  const response = await fetch(new Request(name, { cache: "no-cache" }));
  if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
  const body = await response.clone().arrayBuffer();
  if ((await hex(body)) !== FILES[name]) throw new Error(`${name} is not this build's`);
  return response;
}

self.addEventListener("install", (event) => {
  // All or nothing: a build whose files cannot all be fetched and checked is not installed.
  event.waitUntil((async () => {
    const responses = await Promise.all(Object.keys(FILES).map(async (name) => [name, await fetchChecked(name)]));
    await caches.delete(CACHE);
    const cache = await caches.open(CACHE);
    await Promise.all(responses.map(([name, response]) => cache.put(name, response)));
  })());
});

// Pages already open stay with the network they began with: claiming them could mix this build's files
// with the ones they loaded before. The next start is this worker's.
self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
  })());
});

// The page asks a waiting worker to take over when it starts and finds one.
self.addEventListener("message", (event) => {
  if (event.data === "activate") self.skipWaiting();
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  let name = url.pathname.slice(scope.pathname.length);
  if (name === "") name = "index.html";
  if (!(name in FILES)) return;
  event.respondWith((async () => {
    const cached = await (await caches.open(CACHE)).match(name);
    return cached || fetch(request);
  })());
});
