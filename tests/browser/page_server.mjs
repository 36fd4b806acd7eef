// Serves the built page on 127.0.0.1 at a free port, as a plain static server would, and keeps
// the gzipped size of every file it sends: what a phone would download from a server that
// compresses.

import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { gzipSync } from 'node:zlib';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  // Browsers compile wasm as it streams in only when it is served as wasm.
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
};

/// Starts serving `folder`; resolves to { url, gzippedBytes(), close() }.
export async function servePage(folder) {
  const gzipped = new Map(); // path served -> its size gzipped
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const file = join(folder, path === '/' ? 'index.html' : path);
    if (!file.startsWith(folder)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const bytes = await readFile(file);
      gzipped.set(path, gzipSync(bytes, { level: 9 }).length);
      response.writeHead(200, {
        'Content-Type': kTypes[extname(file)] ?? 'application/octet-stream',
        'Content-Length': bytes.length,
        'Cache-Control': 'no-store',
      });
      response.end(bytes);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    gzippedBytes: () => [...gzipped.values()].reduce((sum, size) => sum + size, 0),
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}
