#!/usr/bin/env python3
"""Serves the browser build's site on 127.0.0.1 as a real server would: a file's precompressed copy
(.br, else .gz) when the browser accepts that encoding, with Content-Encoding and Vary set, and the
service worker and page never taken from the HTTP cache without asking.

  serve.py --site SITE [--port N]   (port 0 picks a free one; the port is printed)
"""
import argparse
import functools
import http.server
import os
import sys

ENCODINGS = (('br', '.br'), ('gzip', '.gz'))
TYPES = {'.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json',
         '.js': 'text/javascript', '.data': 'application/octet-stream'}


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        accepted = {part.split(';')[0].strip() for part in self.headers.get('Accept-Encoding', '').split(',')}
        if not os.path.isfile(path):
            return super().send_head()
        for encoding, suffix in ENCODINGS:
            packed = path + suffix
            if encoding in accepted and os.path.isfile(packed):
                return self.send_file(packed, self.guess_type(path), encoding)
        return self.send_file(path, self.guess_type(path), None)

    def send_file(self, path, content_type, encoding):
        status = os.stat(path)
        tag = f'"{status.st_size:x}-{status.st_mtime_ns:x}"'
        # The worker holds the offline copy; the HTTP cache must not hide a new build from it, but a
        # file the browser has already (the worker's first fill after the page's own load) costs
        # only an answer of "not modified".
        if tag in [t.strip() for t in self.headers.get('If-None-Match', '').split(',')]:
            self.send_response(304)
            self.send_header('ETag', tag)
            self.send_header('Vary', 'Accept-Encoding')
            self.end_headers()
            return None
        source = open(path, 'rb')
        self.send_response(200)
        self.send_header('Content-Type', content_type)
        self.send_header('Content-Length', str(status.st_size))
        self.send_header('ETag', tag)
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('Cache-Control', 'no-cache')
        if encoding:
            self.send_header('Content-Encoding', encoding)
        self.end_headers()
        return source

    def log_message(self, *args):
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--site', required=True)
    parser.add_argument('--port', type=int, default=8080)
    args = parser.parse_args()
    handler = functools.partial(SiteHandler, directory=args.site)
    with http.server.ThreadingHTTPServer(('127.0.0.1', args.port), handler) as server:
        print(f'serving {args.site} on port {server.server_address[1]}', flush=True)
        server.serve_forever()
    return 0


if __name__ == '__main__':
    sys.exit(main())
