// A static file server for the browser build on 127.0.0.1 (a free port), for the test only.
// Serves files under the page folder and nothing outside it.

import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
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
/// served besides the files. Resolves to {url, close}.
export function servePage(dir, extra = {}) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    const own = extra[(req.url || '/').split('?')[0]];
    if (own !== undefined) {
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(req.url)] || 'text/plain', 'Cache-Control': 'no-store' });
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
      res.writeHead(200, {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Content-Length': st.size,
        'Cache-Control': 'no-store',
      });
      fs.createReadStream(file).pipe(res);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      resolve({ url: `http://127.0.0.1:${port}/`, close: () => server.close() });
    });
  });
}
