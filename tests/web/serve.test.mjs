// The browser build's static server: one request can neither end it nor reach outside its folder,
// abandoned downloads give their files back, and every file of the site goes out with its type.
//   node --test tests/web/serve.test.mjs
import assert from "node:assert/strict";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import zlib from "node:zlib";

import { serve } from "../../web/serve.mjs";

let site, server, base;

function get(target, headers = {}) {
  return new Promise((resolve, reject) => {
    // A raw path: the URL class would tidy "%00" and ".." away before the server saw them.
    const req = http.request({ host: "127.0.0.1", port: server.address().port, path: target, headers }, (res) => {
      const chunks = [];
      res.on("data", (c) => chunks.push(c));
      res.on("end", () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on("error", reject);
    req.end();
  });
}

const openFiles = () => fs.readdirSync("/proc/self/fd").length;

before(async () => {
  site = fs.mkdtempSync(path.join(os.tmpdir(), "zorel-serve-"));
  fs.writeFileSync(path.join(site, "index.html"), "<!doctype html><title>game</title>");
  fs.writeFileSync(path.join(site, "game.js"), "console.log('game');\n".repeat(1000));
  fs.writeFileSync(path.join(site, "game.wasm"), Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]));
  fs.writeFileSync(path.join(site, "manifest.webmanifest"), '{"name": "Zorel Cubes"}');
  fs.writeFileSync(path.join(site, "big.data"), Buffer.alloc(32 * 1024 * 1024, 7));
  fs.symlinkSync("/etc/passwd", path.join(site, "passwd.txt"));
  server = await serve(site, 0);
  // The tests that follow one answer with the next on the same kept connection: on a busy machine the
  // checks between them can outlast the server's 5 s idle limit, which would close it under the request.
  server.keepAliveTimeout = 120000;
  base = `http://127.0.0.1:${server.address().port}`;
});

after(() => {
  server.close();
  fs.rmSync(site, { recursive: true, force: true });
});

test("every file of the site goes out whole with its content type", async () => {
  const cases = [
    ["/", "text/html; charset=utf-8", "index.html"],
    ["/game.js", "text/javascript; charset=utf-8", "game.js"],
    ["/game.wasm", "application/wasm", "game.wasm"],
    ["/manifest.webmanifest", "application/manifest+json", "manifest.webmanifest"],
  ];
  for (const [target, type, file] of cases) {
    for (const encoding of ["identity", "gzip"]) {
      const answer = await get(target, { "Accept-Encoding": encoding });
      assert.equal(answer.status, 200, target);
      assert.equal(answer.headers["content-type"], type, target);
      const body = answer.headers["content-encoding"] === "gzip" ? zlib.gunzipSync(answer.body) : answer.body;
      assert.deepEqual(body, fs.readFileSync(path.join(site, file)), `${target} ${encoding}`);
    }
  }
});

test("a changed file is served as it is now, compressed or not", async () => {
  const file = path.join(site, "changing.js");
  for (const text of ["first();", "second, longer();"]) {
    fs.writeFileSync(file, text);
    fs.utimesSync(file, new Date(), new Date(Date.now() + text.length * 1000));
    const answer = await get("/changing.js", { "Accept-Encoding": "gzip" });
    assert.equal(zlib.gunzipSync(answer.body).toString(), text);
  }
});

test("hostile names are refused and the server goes on answering", async () => {
  const cases = [
    ["/%00", 400],
    ["/game.js%00.html", 400],
    ["/%E0%A4%A", 400],
    ["/../../etc/passwd", 404],
    ["/%2e%2e/%2e%2e/etc/passwd", 404],
    ["/passwd.txt", 404], // a link inside the folder to a file outside it
    ["/missing.js", 404],
  ];
  for (const [target, status] of cases) {
    const answer = await get(target);
    assert.equal(answer.status, status, target);
    assert.ok(!answer.body.toString().includes("root:"), target);
  }
  assert.equal((await get("/game.js")).status, 200);
});

test("abandoned downloads give their files back", async () => {
  const before = openFiles();
  const aborts = [];
  for (let i = 0; i < 100; ++i) {
    aborts.push(
      new Promise((resolve) => {
        const req = http.get(`${base}/big.data`, (res) => {
          res.once("data", () => req.destroy());
        });
        req.on("close", resolve);
        req.on("error", () => {});
      }),
    );
  }
  await Promise.all(aborts);
  // The server sees each close a moment after the client: wait for it, within a bound that a machine busy
  // with a parallel test run still meets (the wait ends as soon as the files are back).
  for (let i = 0; i < 1200 && openFiles() > before + 5; ++i) await new Promise((r) => setTimeout(r, 25));
  assert.ok(openFiles() <= before + 5, `${openFiles()} files open, ${before} before`);
  assert.equal((await get("/game.js")).status, 200);
});

test("a file it cannot read is an error answer, not the end of the server", { skip: process.getuid() === 0 && "root reads every file" }, async () => {
  const file = path.join(site, "secret.js");
  fs.writeFileSync(file, "x");
  fs.chmodSync(file, 0);
  const answer = await get("/secret.js");
  assert.ok(answer.status >= 400, `status ${answer.status}`);
  assert.equal((await get("/game.js")).status, 200);
});

test("other methods are refused with the ones it answers", async () => {
  for (const method of ["POST", "PUT", "DELETE", "OPTIONS", "TRACE", "PATCH"]) {
    const answer = await new Promise((resolve, reject) => {
      const req = http.request({ host: "127.0.0.1", port: server.address().port, path: "/game.js", method }, (res) => {
        const chunks = [];
        res.on("data", (c) => chunks.push(c));
        res.on("end", () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
      });
      req.on("error", reject);
      req.end(["POST", "PUT", "PATCH"].includes(method) ? "x=1" : undefined);
    });
    assert.equal(answer.status, 405, method);
    assert.equal(answer.headers.allow, "GET, HEAD", method);
    assert.ok(!answer.body.toString().includes("console.log"), method);
  }
  assert.equal((await get("/game.js", { "Accept-Encoding": "identity" })).status, 200);
});

// GET on one kept-alive connection; `change` runs once the first bytes are in and the download is held,
// so the server is still reading the file (far more of it than the socket buffers hold) when it changes.
function getWhileChanging(agent, target, change) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`${target}: no end to the answer in 30 s`)), 30000);
    const req = http.get({ host: "127.0.0.1", port: server.address().port, path: target, agent }, (res) => {
      const chunks = [];
      let changed = false;
      res.on("data", (c) => {
        chunks.push(c);
        if (changed) return;
        changed = true;
        res.pause();
        change();
        setTimeout(() => res.resume(), 50);
      });
      const socket = res.socket;
      const done = (complete) => {
        clearTimeout(timer);
        resolve({ complete, socket, length: Number(res.headers["content-length"]), body: Buffer.concat(chunks) });
      };
      res.on("end", () => done(res.complete));
      res.on("aborted", () => done(false));
      res.on("error", () => done(false));
    });
    req.on("error", () => {
      clearTimeout(timer);
      resolve({ complete: false, length: NaN, body: Buffer.alloc(0) });
    });
  });
}

// The next answer on the same agent (the same connection, when it was kept): exactly its file.
async function nextIsWhole(agent) {
  const next = await new Promise((resolve, reject) => {
    const req = http.get({ host: "127.0.0.1", port: server.address().port, path: "/game.js", agent }, (res) => {
      const chunks = [];
      res.on("data", (c) => chunks.push(c));
      res.on("end", () => resolve({ status: res.statusCode, body: Buffer.concat(chunks) }));
    });
    req.on("error", reject);
  });
  assert.equal(next.status, 200);
  assert.deepEqual(next.body, fs.readFileSync(path.join(site, "game.js")));
}

test("a file that grows or shrinks while it is sent goes out at the length announced, or not at all", async () => {
  const size = 48 * 1024 * 1024;
  const file = path.join(site, "changing.data");
  const agent = new http.Agent({ keepAlive: true, maxSockets: 1 });
  try {
    fs.writeFileSync(file, Buffer.alloc(size, 1));
    const grown = await getWhileChanging(agent, "/changing.data", () => fs.appendFileSync(file, Buffer.alloc(1024 * 1024, 2)));
    assert.ok(grown.complete, "the answer for a grown file ends");
    assert.equal(grown.length, size);
    assert.equal(grown.body.length, size);
    assert.ok(grown.body.equals(Buffer.alloc(size, 1)), "only the bytes of the file as it was opened");
    // The bytes added are not sent after it, where they would be read as the next answer.
    await nextIsWhole(agent);

    fs.writeFileSync(file, Buffer.alloc(size, 3));
    const shrunk = await getWhileChanging(agent, "/changing.data", () => fs.truncateSync(file, 1024 * 1024));
    // Either it was all read before the cut, or the connection ends early: never a short answer taken
    // as whole, and never one left waiting.
    if (shrunk.complete) {
      assert.equal(shrunk.body.length, size);
    } else {
      assert.ok(shrunk.body.length < size);
      // Cut short, the connection is closed by the server, not kept for the next answer.
      const closed = shrunk.socket.destroyed || (await Promise.race([
        new Promise((resolve) => shrunk.socket.once("close", () => resolve(true))),
        new Promise((resolve) => setTimeout(() => resolve(false), 30000)),
      ]));
      assert.ok(closed, "the connection of a short answer is left open");
    }
    await nextIsWhole(agent);
  } finally {
    agent.destroy();
    fs.rmSync(file, { force: true });
  }
});
