// Keeps the page playable without the network: every file of the site is cached under the build's
// content version, and pages are answered from that cache first. A new build brings a new worker
// (this file differs in its version), which fills its own cache, takes over and drops the old one.
const kVersion = '@VERSION@';
const kFiles = @FILES@;
const kPrefix = 'velvetfinch-';
const kCache = kPrefix + kVersion;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
                      .then((keys) => Promise.all(keys.filter((key) => key.startsWith(kPrefix) && key !== kCache)
                                                      .map((key) => caches.delete(key))))
                      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page's options (?seed=1) do not change its files.
  event.respondWith(caches.open(kCache)
                        .then((cache) => cache.match(request, {ignoreSearch: true}))
                        .then((hit) => hit || fetch(request)));
});
