// The game offline. The site's assembly writes `site` above this: the build's name and every file it holds
// besides the page. Installing fetches the build, with the art set the page shows, into a cache of its own
// and checks each file against the hash in its name (and the page against the hash the build gives), so a cut
// connection or a mixed-up host can never leave a half build: the cache is dropped and the build already in
// use stays. Later starts are served from the cache alone. A new build waits until a page, before its game
// starts, asks it to take over; then the older caches go. The saved game lives in the page's storage, which
// nothing here touches.
"use strict";

const prefix = "steelbarrage-";
const scope = new URL("./", self.location).href;
const known = new Set(site.files.map((file) => new URL(file, scope).href));
// Both art sets are served; a device keeps the one its screen shows (the page says which), and would fetch the
// other from the network if it ever asked.
const hd = new URL(self.location).searchParams.get("art") === "2";
const cacheName = prefix + site.build + (hd ? "-hd" : "");
const kept = site.files.filter((file) => !file.startsWith("assets/") || file.startsWith("assets/hd/") === hd);

const hexOf = async (data) => {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", data));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, "0")).join("").slice(0, 12);
};

// Only what the network gave whole, with the content the build names, is kept; the body is stored decoded.
const fetchChecked = async (file, expected, init) => {
  const response = await fetch(new URL(file, scope).href, init);
  if (!response.ok) throw new Error(`${file}: HTTP ${response.status}`);
  const body = await response.arrayBuffer();
  if ((await hexOf(body)) !== expected) throw new Error(`${file}: not the content this build names`);
  return new Response(body, { headers: { "Content-Type": response.headers.get("Content-Type") || "application/octet-stream" } });
};

const install = async () => {
  const cache = await caches.open(cacheName);
  try {
    const page = await fetchChecked(scope, site.page, { cache: "no-cache" });
    const files = kept.slice();
    const worker = async () => {
      while (files.length) {
        const file = files.shift();
        const hash = /\.([0-9a-f]{12})(?:\.[^./]*)?$/.exec(file);
        if (!hash) throw new Error(`${file}: no hash in its name`);
        await cache.put(new URL(file, scope).href, await fetchChecked(file, hash[1]));
      }
    };
    await Promise.all([worker(), worker(), worker(), worker()]);
    await cache.put(scope, page);
  } catch (error) {
    await caches.delete(cacheName);
    throw error;
  }
};

self.addEventListener("install", (event) => event.waitUntil(install()));

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) if (name.startsWith(prefix) && name !== cacheName) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener("message", (event) => {
  if (event.data !== "take-over") return;
  event.waitUntil((async () => {
    const windows = await self.clients.matchAll({ type: "window" });
    if (windows.length <= 1) await self.skipWaiting();
    else if (event.source) event.source.postMessage("staying");
  })());
});

// The page at the scope's root (with any query) and the build's files come from the cache; anything else
// (the harness's scripts, this worker's own updates) goes to the network as usual.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  url.search = "";
  url.hash = "";
  const isPage = request.mode === "navigate" && (url.href === scope || url.href === scope + "index.html");
  if (!isPage && !known.has(url.href)) return;
  event.respondWith((async () => {
    const cached = await caches.match(isPage ? scope : url.href, { cacheName });
    return cached || fetch(request);
  })());
});
