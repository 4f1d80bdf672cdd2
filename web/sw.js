// The site's service worker: it keeps every file of one build of the site, so that after one
// visit every program starts with no network. Each build is its own version and its own cache;
// a new one is fetched whole in the background, takes over at once (the page says so) and the
// cache of the old one is dropped.
const version = '@VERSION@';
const files = @FILES@;
const cacheName = 'norvane-' + version;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName)
    .then((cache) => cache.addAll(files.map((name) => new Request(name, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names
      .filter((name) => name.startsWith('norvane-') && name !== cacheName)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The site's files from the cache, the network for anything else. The page is one file
// whatever its query string says (?program=nrvtrain&args=...).
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(request, { ignoreSearch: request.mode === 'navigate' }))
    .then((cached) => cached || fetch(request)));
});

self.addEventListener('message', (event) => {
  if (event.data === 'version') event.source.postMessage({ version });
});
