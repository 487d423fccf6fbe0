// The service worker: keeps the page's files, so the game plays offline once it has loaded.
// The network comes first (a new build is picked up at once); the kept copy answers when
// there is none.
const CACHE = 'lagoon-v1';
const FILES = [
  './', 'index.html', 'lagoon-page.js', 'lagoon.js', 'lagoon.wasm', 'lagoon.data', 'manifest.webmanifest',
  'icons/lagoon-48.png', 'icons/lagoon-64.png', 'icons/lagoon-128.png', 'icons/lagoon-256.png', 'icons/lagoon-512.png',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((key) => key !== CACHE).map((key) => caches.delete(key))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(CACHE).then((cache) => cache.put(request, copy));
    }
    return response;
  }).catch(() => caches.match(request, {ignoreSearch: true}).then((kept) => kept || Response.error())));
});
