// Each library's share of the browser build's download: the game's .wasm linked once more with function
// names (the same objects and flags, --profiling-funcs), its function bodies grouped by the library whose
// names they carry, each group's bytes raw and gzip-compressed on their own; crypto-js as the script the
// game's .js carries.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";

const GROUPS = [
  ["pugixml", /pugi/],
  ["simdjson", /simdjson/],
];

function readUleb(bytes, at) {
  let value = 0, shift = 0, b;
  do {
    b = bytes[at++];
    value += (b & 0x7f) * 2 ** shift;
    shift += 7;
  } while (b & 0x80);
  return [value, at];
}

/** [{name, bytes}] of every function body defined in the module. */
function functionBodies(wasm) {
  let at = 8, imported = 0;
  const names = new Map(), bodies = [];
  while (at < wasm.length) {
    const id = wasm[at];
    let size;
    [size, at] = readUleb(wasm, at + 1);
    const end = at + size;
    if (id === 2) {
      let count, p;
      [count, p] = readUleb(wasm, at);
      for (let i = 0; i < count; ++i) {
        for (let k = 0; k < 2; ++k) {  // module and field names
          let n;
          [n, p] = readUleb(wasm, p);
          p += n;
        }
        const kind = wasm[p++];
        if (kind === 0) { [, p] = readUleb(wasm, p); ++imported; }
        else if (kind === 1) { p += 1; const flags = wasm[p++]; [, p] = readUleb(wasm, p); if (flags & 1) [, p] = readUleb(wasm, p); }
        else if (kind === 2) { const flags = wasm[p++]; [, p] = readUleb(wasm, p); if (flags & 1) [, p] = readUleb(wasm, p); }
        else if (kind === 3) p += 2;
        else if (kind === 4) { p += 1; [, p] = readUleb(wasm, p); }
      }
    } else if (id === 10) {
      let count, p;
      [count, p] = readUleb(wasm, at);
      for (let i = 0; i < count; ++i) {
        let n;
        [n, p] = readUleb(wasm, p);
        bodies.push({ index: imported + i, bytes: wasm.subarray(p, p + n) });
        p += n;
      }
    } else if (id === 0) {
      let n, p;
      [n, p] = readUleb(wasm, at);
      const section = wasm.toString("utf8", p, p + n);
      p += n;
      while (section === "name" && p < end) {
        const sub = wasm[p];
        let subSize;
        [subSize, p] = readUleb(wasm, p + 1);
        const subEnd = p + subSize;
        if (sub === 1) {
          let count;
          [count, p] = readUleb(wasm, p);
          for (let i = 0; i < count; ++i) {
            let index, len;
            [index, p] = readUleb(wasm, p);
            [len, p] = readUleb(wasm, p);
            names.set(index, wasm.toString("utf8", p, p + len));
            p += len;
          }
        }
        p = subEnd;
      }
    }
    at = end;
  }
  return bodies.map((b) => ({ name: names.get(b.index) || "", bytes: b.bytes }));
}

/** [{library, raw, gzip}] for the libraries compiled into the .wasm and crypto-js in the .js. */
export function libraryShares(buildFolder) {
  // The link step of the build, named: the same command, another output, function names kept.
  const commands = execFileSync("ninja", ["-C", buildFolder, "-t", "commands", "zorel-cubes"]).toString().trim().split("\n");
  const link = commands[commands.length - 1].replace(/^: && /, "").replace(/ && :$/, "");
  const out = fs.mkdtempSync(path.join(os.tmpdir(), "zorel-named-"));
  const named = link.replace(/-o \S*zorel-cubes\.js/, `-o ${path.join(out, "named.js")}`) + " --profiling-funcs";
  execFileSync("sh", ["-c", named], { cwd: buildFolder, env: { ...process.env, NODE_PATH: "/usr/share/nodejs" }, stdio: "ignore" });
  const bodies = functionBodies(fs.readFileSync(path.join(out, "named.wasm")));
  fs.rmSync(out, { recursive: true, force: true });
  const shares = GROUPS.map(([library, pattern]) => {
    const mine = Buffer.concat(bodies.filter((b) => pattern.test(b.name)).map((b) => b.bytes));
    return { library, raw: mine.length, gzip: zlib.gzipSync(mine, { level: 9 }).length };
  });
  const cryptoJs = fs.readFileSync(path.join(buildFolder, "crypto-js.js"));
  shares.push({ library: "crypto-js", raw: cryptoJs.length, gzip: zlib.gzipSync(cryptoJs, { level: 9 }).length });
  return shares;
}
