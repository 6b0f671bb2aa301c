// A small static server for the browser build: serves one folder on 127.0.0.1 with the types browsers
// need (application/wasm streams compile) and gzip when the browser asks for it, as a web host would.
//   node web/serve.mjs FOLDER [PORT]
// One request can never end it: a bad name is a 400, a file it cannot read a 404 or 500, an abandoned
// download closes its file, and only files really inside the folder are served (links are followed
// and checked). Compressed answers are made once per file version and kept, not made per request.
// GET and HEAD only (anything else is a 405); a file is sent from one open file at the length it had
// when opened, so a file changed on disk never sends more or fewer bytes than announced.
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { pipeline } from "node:stream";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".map": "application/json",
  ".txt": "text/plain; charset=utf-8",
  ".svg": "image/svg+xml",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".jpg": "image/jpeg",
  ".webp": "image/webp",
  ".ico": "image/x-icon",
  ".wav": "audio/wav",
  ".ttf": "font/ttf",
  ".woff2": "font/woff2",
};
// Already compressed: gzip would only cost time.
const STORED = new Set([".png", ".jpg", ".webp", ".woff2"]);
// Compressed answers kept in memory, at most this many bytes in all; larger files go out plain.
const CACHE_BYTES = 256 * 1024 * 1024;

// Up to `size` bytes from the start of an open file (fewer when it has been cut short since).
async function readAll(handle, size) {
  const bytes = Buffer.alloc(size);
  let at = 0;
  while (at < size) {
    const { bytesRead } = await handle.read(bytes, at, size - at, at);
    if (bytesRead === 0) break;
    at += bytesRead;
  }
  return bytes.subarray(0, at);
}

/** Starts serving `folder`; resolves with the listening server. */
export function serve(folder, port = 8080, host = "127.0.0.1") {
  const root = fs.realpathSync(path.resolve(folder));
  const compressed = new Map(); // file -> {key, body: Promise<Buffer>}
  let cached = 0;

  function gzipped(file, stat, handle) {
    const key = `${stat.size}:${stat.mtimeMs}`;
    const entry = compressed.get(file);
    if (entry && entry.key === key) return entry.body;
    if (entry) {
      cached -= entry.size;
      compressed.delete(file);
    }
    if (cached + stat.size > CACHE_BYTES) return null;
    cached += stat.size;
    // Read from the file already open, the one whose size and time are the key.
    const body = readAll(handle, stat.size).then(
      (bytes) => new Promise((resolve, reject) => zlib.gzip(bytes, { level: 9 }, (e, out) => (e ? reject(e) : resolve(out)))),
    );
    compressed.set(file, { key, body, size: stat.size });
    // A failed read is not kept: the next request tries again.
    body.catch(() => {
      if (compressed.get(file)?.body === body) {
        cached -= stat.size;
        compressed.delete(file);
      }
    });
    return body;
  }

  function fail(res, status, text) {
    if (res.headersSent) res.destroy();
    else res.writeHead(status, { "Content-Type": "text/plain" }).end(text + "\n");
  }

  async function answer(req, res) {
    // A static site: nothing to post, put or delete; OPTIONS and TRACE are not answered with a file.
    if (req.method !== "GET" && req.method !== "HEAD") {
      res.writeHead(405, { Allow: "GET, HEAD", "Content-Type": "text/plain" }).end("method not allowed\n");
      return;
    }
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, "http://localhost").pathname);
    } catch {
      return fail(res, 400, "bad request");
    }
    if (name.includes("\0")) return fail(res, 400, "bad request");
    if (name.endsWith("/")) name += "index.html";
    const asked = path.resolve(root, "." + name);
    let file;
    try {
      // The real place, links followed: a link inside the folder to a file outside is not served.
      file = await fs.promises.realpath(asked);
      if (file !== root && !file.startsWith(root + path.sep)) return fail(res, 404, "not found");
      // Only a plain file is opened: opening a pipe would wait for a writer.
      if (!(await fs.promises.stat(file)).isFile()) return fail(res, 404, "not found");
    } catch {
      return fail(res, 404, "not found");
    }
    // One open file for the whole answer: its length is the opened file's, and exactly that many bytes
    // are sent, however the file changes on disk meanwhile.
    let handle, stat;
    try {
      handle = await fs.promises.open(file, "r");
      stat = await handle.stat();
    } catch {
      await handle?.close().catch(() => {});
      return fail(res, 404, "not found");
    }
    if (!stat.isFile()) {
      await handle.close().catch(() => {});
      return fail(res, 404, "not found");
    }
    try {
      await send(req, res, asked, file, handle, stat);
    } finally {
      if (!handle.closed) await handle.close().catch(() => {});
    }
  }

  async function send(req, res, asked, file, handle, stat) {
    const extension = path.extname(asked);
    const headers = { "Content-Type": TYPES[extension] || "application/octet-stream", "Cache-Control": "no-cache" };
    const wantsGzip = /\bgzip\b/.test(req.headers["accept-encoding"] || "") && !STORED.has(extension);
    const body = wantsGzip ? gzipped(file, stat, handle) : null;
    if (body) {
      let bytes;
      try {
        bytes = await body;
      } catch {
        return fail(res, 500, "cannot read the file");
      }
      res.writeHead(200, { ...headers, "Content-Encoding": "gzip", "Content-Length": bytes.length, Vary: "Accept-Encoding" });
      res.end(req.method === "HEAD" ? undefined : bytes);
      return;
    }
    if (req.method === "HEAD") {
      res.writeHead(200, { ...headers, "Content-Length": stat.size }).end();
      return;
    }
    res.writeHead(200, { ...headers, "Content-Length": stat.size });
    if (stat.size === 0) return void res.end();
    // Exactly the length announced: a file grown since is cut there, and one cut short ends the
    // connection rather than leave the client waiting on it or reading the next answer as this one.
    const stream = handle.createReadStream({ start: 0, end: stat.size - 1, autoClose: false });
    // A read that ends short fails the pipeline before the answer is ended: the connection is then
    // destroyed, where an ended answer would leave it kept alive with the client waiting for the rest.
    async function* whole(source) {
      let sent = 0;
      for await (const chunk of source) {
        sent += chunk.length;
        yield chunk;
      }
      if (sent !== stat.size) throw new Error(`${file}: ${sent} of ${stat.size} bytes read`);
    }
    await new Promise((resolve) => {
      // pipeline ends the read when the download ends in any way, an abandoned one included.
      pipeline(stream, whole, res, (err) => {
        if (err) res.destroy();
        resolve();
      });
    });
  }

  const server = http.createServer((req, res) => {
    answer(req, res).catch(() => fail(res, 500, "internal error"));
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => resolve(server));
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const folder = process.argv[2];
  const port = Number(process.argv[3] || 8080);
  if (!folder || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error("usage: node web/serve.mjs FOLDER [PORT]");
    process.exit(2);
  }
  serve(folder, port).then(
    (server) => console.log(`Zorel Cubes: http://127.0.0.1:${server.address().port}/`),
    (err) => {
      console.error(`serve: ${err.message}`);
      process.exit(1);
    },
  );
}
