// A static file server for the browser build on 127.0.0.1 (a free port), for the test only.
// Serves files under the page folder and nothing outside it. Like scripts/serve-web it asks
// browsers to check every file again on each load (no-cache) and answers that check with 304
// when the file has not changed.

import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

export function resolveInside(root, urlPath) {
  let rel;
  try {
    rel = decodeURIComponent(urlPath.split('?')[0]);
  } catch {
    return null;
  }
  if (rel.endsWith('/')) rel += 'index.html';
  const file = path.resolve(root, '.' + path.posix.normalize('/' + rel));
  return file === root || file.startsWith(root + path.sep) ? file : null;
}

/// Serves `dir` on 127.0.0.1 at a free port; `extra` maps URL paths ("/x.html") to texts
/// served besides the files. Resolves to {url, close, setOffline, requests, bytes}: while
/// offline every request is cut off unanswered, as with no network; `requests` lists every
/// request's path (also those cut off) and `bytes` counts the bodies sent.
export function servePage(dir, extra = {}) {
  const root = path.resolve(dir);
  const served = { requests: [], bytes: 0, offline: false };
  const server = http.createServer((req, res) => {
    served.requests.push(req.url || '/');
    if (served.offline) {
      req.socket.destroy();
      return;
    }
    const own = extra[(req.url || '/').split('?')[0]];
    if (own !== undefined) {
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(req.url)] || 'text/plain', 'Cache-Control': 'no-store' });
      served.bytes += Buffer.byteLength(own);
      res.end(own);
      return;
    }
    const file = resolveInside(root, req.url || '/');
    fs.stat(file || '', (err, st) => {
      if (!file || err || !st.isFile()) {
        res.writeHead(404, { 'Content-Type': 'text/plain' });
        res.end('not found\n');
        return;
      }
      // Size and modification time to the nanosecond: a rebuild within the same second differs.
      const tag = `"${st.size}-${st.mtimeMs}"`;
      const headers = { 'Cache-Control': 'no-cache', ETag: tag };
      if (req.headers['if-none-match'] === tag) {
        res.writeHead(304, headers);
        res.end();
        return;
      }
      res.writeHead(200, {
        ...headers,
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Content-Length': st.size,
      });
      served.bytes += st.size;
      fs.createReadStream(file).pipe(res);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      resolve({
        url: `http://127.0.0.1:${port}/`,
        close: () => { server.closeAllConnections(); server.close(); },
        setOffline: (offline) => {
          served.offline = offline;
          if (offline) server.closeAllConnections();  // no kept-alive connection stays usable
        },
        get requests() { return served.requests; },
        get bytes() { return served.bytes; },
      });
    });
  });
}
