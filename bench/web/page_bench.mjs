// Figures of the browser build: the page's transfer size (gzip, as web/serve.mjs sends it) with each
// compiled-in library's share, the time from navigation to the first drawn frame in headless Chromium with
// a phone context, cold and on a second visit offline (from the service worker's cache), and the frame
// time on a 1,000-cube level beside the desktop's `render_bench` on the same level at the same size in
// device pixels, in interleaved rounds. The browser's frame is given as its work and as the frame with its
// GL work finished: a 1-pixel readPixels after the frame waits for the GPU process to have drawn it, as
// the desktop's glFinish does. A clear-only canvas of the same size, finished the same way, is the
// browser's floor beside the desktop's `BM_ClearOnly`.
//   node bench/web/page_bench.mjs            (after ./scripts/build-web and the release build)
//   ZOREL_BENCH_LOADS=N (page loads, 7), ZOREL_BENCH_ROUNDS=N (frame rounds, 3),
//   ZOREL_BENCH_ONLY=size,loads,frame (the parts to run; all of them when unset)
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { serve } from "../../web/serve.mjs";
import { libraryShares } from "./LibraryShares.mjs";

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
// ZOREL_BENCH_SITE names another build's site folder (its build folder's site/), for a figure beside it.
const SITE = path.resolve(process.env.ZOREL_BENCH_SITE || path.join(ROOT, "build/web/site"));
const RENDER_BENCH = path.join(ROOT, "build/release/bench/render_bench");
const LEVELS = path.join(ROOT, "build/release/app/zorel-levels");
const { chromium } = createRequire(path.join(ROOT, "tests/web/package.json"))("playwright-core");
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const LOADS = Number(process.env.ZOREL_BENCH_LOADS || 7);
const ONLY = new Set((process.env.ZOREL_BENCH_ONLY || "size,loads,frame").split(","));
const ROUNDS = Number(process.env.ZOREL_BENCH_ROUNDS || 3);
const FRAMES = 300;
const DEVICE_SIZE = `${PHONE.viewport.width * PHONE.deviceScaleFactor}x${PHONE.viewport.height * PHONE.deviceScaleFactor}`;
// The big level takes the place of the second level file, which a player on level 2 plays.
const REPLACED_LEVEL = "levels/002-two-by-two.json";
const ON_LEVEL_2 = { key: "zorel-cubes/prefs/Level_Totalint", value: "i2" };

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const percentile = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(xs.length * p))];
const mean = (xs) => xs.reduce((a, b) => a + b, 0) / xs.length;

function gzipBytes(url) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers: { "Accept-Encoding": "gzip" } }, (res) => {
      let n = 0;
      res.on("data", (c) => (n += c.length));
      res.on("end", () => resolve(n));
    }).on("error", reject);
  });
}

function bigLevel() {
  const file = path.join(os.tmpdir(), `zorel-bench-level-${process.pid}.json`);
  execFileSync(LEVELS, ["generate", "--shape", "box", "--size", "10x10x10", "--seed", "1", "--name", "Thousand", "--out", file]);
  const text = fs.readFileSync(file, "utf8");
  fs.rmSync(file);
  return text;
}

async function launch() {
  return chromium.launch({
    executablePath: process.env.ZOREL_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"],
  });
}

// Puts `levelText` in place of the second level before the game starts: the page's Module gets a preRun
// that writes it into the preloaded file system.
function injectLevel({ levelText, replaced, key, value }) {
  localStorage.setItem(key, value);
  let module;
  Object.defineProperty(window, "Module", {
    configurable: true,
    get: () => module,
    set: (m) => {
      module = m;
      m.preRun = [() => {
        const slash = replaced.lastIndexOf("/");
        m.FS_unlink("/content/" + replaced);
        m.FS_createDataFile("/content/" + replaced.slice(0, slash), replaced.slice(slash + 1), levelText, true, true, true);
      }];
    },
  });
}

async function frameTimes(browser, url, levelText) {
  const context = await browser.newContext(PHONE);
  await context.addInitScript(injectLevel, { levelText, replaced: REPLACED_LEVEL, ...ON_LEVEL_2 });
  const page = await context.newPage();
  page.on("console", (m) => { if (m.type() === "error" || process.env.ZOREL_BENCH_VERBOSE) console.error(`page: ${m.text()}`); });
  page.on("crash", () => console.error("page: crashed"));
  await page.goto(url);
  await page.evaluate(() => window.zorel.ready);
  const label = await page.evaluate(() => window.zorel.text("//LevelLabel"));
  const drawn = await page.evaluate(() => window.zorel.pointOf("Levels/Level 2/Cube 1") !== null);
  const canvas = await page.evaluate(() => {
    const gl = document.querySelector("canvas").getContext("webgl2");
    const info = gl.getExtension("WEBGL_debug_renderer_info");
    return { size: `${gl.drawingBufferWidth}x${gl.drawingBufferHeight}`, renderer: info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER) };
  });
  const samples = await page.evaluate((frames) => new Promise((resolve) => {
    const work = [];
    const finished = [];
    const intervals = [];
    // The game's own context: asking a canvas again for the kind it has gives the same one.
    const gl = document.querySelector("canvas").getContext("webgl2");
    const pixel = new Uint8Array(4);
    let last = 0;
    // Past the load's first frames, then one sample per animation frame. Animation-frame callbacks run
    // in the order they were asked for: the game's main loop asked before this one, so each read waits
    // for the frame the game has just submitted.
    let skip = 30;
    function tick(now) {
      if (skip-- <= 0) {
        const before = performance.now();
        gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
        const wait = performance.now() - before;
        work.push(window.zorel.frameMs());
        finished.push(window.zorel.frameMs() + wait);
        if (last) intervals.push(now - last);
      }
      last = now;
      if (work.length < frames) requestAnimationFrame(tick);
      else resolve({ work, finished, intervals });
    }
    requestAnimationFrame(tick);
  }), FRAMES);
  await context.close();
  return { label, drawn, ...canvas, ...samples };
}

const summary = (xs) => `median ${median(xs).toFixed(0)} ms, best ${Math.min(...xs).toFixed(0)} ms, worst ${Math.max(...xs).toFixed(0)} ms (${xs.length} loads)`;

// A first visit that leaves the service worker installed, then a visit with the context offline: every
// file from the worker's cache.
async function offlineLoads(browser, url) {
  const loads = [];
  for (let i = 0; i < LOADS; ++i) {
    const context = await browser.newContext(PHONE);
    let page = await context.newPage();
    await page.goto(url);
    await page.evaluate(() => window.zorel.ready);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.close();
    await context.setOffline(true);
    page = await context.newPage();
    await page.goto(url);
    await page.evaluate(() => window.zorel.ready);
    loads.push(await page.evaluate(() => [window.zorel.runtimeAt, window.zorel.firstFrameAt]));
    await context.close();
  }
  return loads;
}

// The browser's floor: a canvas of the same size over the same phone context, cleared each animation
// frame with the game's context attributes and finished the same way, nothing drawn.
async function browserFloor(browser) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  await page.setContent(`<meta name="viewport" content="width=device-width, initial-scale=1">
    <style>html, body { margin: 0; height: 100%; } canvas { display: block; width: 100vw; height: 100vh; }</style>
    <canvas></canvas>`);
  const floor = await page.evaluate((frames) => new Promise((resolve) => {
    const canvas = document.querySelector("canvas");
    canvas.width = Math.round(canvas.clientWidth * devicePixelRatio);
    canvas.height = Math.round(canvas.clientHeight * devicePixelRatio);
    const gl = canvas.getContext("webgl2", { alpha: false, depth: true, antialias: false, powerPreference: "low-power" });
    const pixel = new Uint8Array(4);
    const finished = [];
    let skip = 30;
    function tick() {
      const before = performance.now();
      gl.viewport(0, 0, canvas.width, canvas.height);
      gl.clearColor(0.85, 0.9, 0.96, 1);
      gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
      gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
      if (skip-- <= 0) finished.push(performance.now() - before);
      if (finished.length < frames) requestAnimationFrame(tick);
      else resolve({ size: `${canvas.width}x${canvas.height}`, finished });
    }
    requestAnimationFrame(tick);
  }), FRAMES);
  await context.close();
  return floor;
}

// The desktop's figures at the page's size in device pixels: render_bench's whole frame of the same
// 1,000-cube level (a 10x10x10 box of seed 1) and its clear-only floor, each iteration ended by glFinish.
function desktopRound() {
  const out = execFileSync(RENDER_BENCH, ["--benchmark_filter=^BM_(ClearOnly|GameFrame/1000)/", "--benchmark_format=json"], {
    env: { ...process.env, ZOREL_BENCH_SIZE: DEVICE_SIZE, SDL_VIDEODRIVER: "offscreen" },
    stdio: ["ignore", "pipe", "ignore"],
    maxBuffer: 1 << 24,
  });
  if (!out.length) throw new Error("render_bench ran no benchmark");
  const runs = JSON.parse(out.toString()).benchmarks;
  const find = (name) => {
    const run = runs.find((b) => b.name.startsWith(name + "/"));
    if (!run || run.error_occurred) throw new Error(`render_bench ${name}: ${run ? run.error_message : "not run"}`);
    return run;
  };
  const frame = find("BM_GameFrame/1000");
  if (frame.cubes !== 1000) throw new Error(`render_bench drew ${frame.cubes} cubes, not 1,000`);
  // Google Benchmark's CPU time is the benchmark thread's own.
  return { frame: frame.real_time, cpu: frame.cpu_time, floor: find("BM_ClearOnly").real_time, faces: frame.faces };
}

// A page that stops answering (its renderer stalled under the software GL) fails the attempt instead of
// holding the whole run.
function withinTime(promise, what, ms = 120000) {
  let timer;
  const late = new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(`${what}: no answer in ${ms / 1000} s`)), ms); });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

const range = (xs, digits = 1) => `${Math.min(...xs).toFixed(digits)}-${Math.max(...xs).toFixed(digits)}`;

// Rounds of the browser's frame and floor, then the desktop's, one after the other in each round, so the
// two see the same load on a shared machine; the ratios are taken round by round.
async function frameRounds(browserFor, url) {
  const level = bigLevel();
  const rounds = [];
  for (let round = 1; round <= ROUNDS; ++round) {
    // Headless Chromium now and then closes the page of this heavy software-rendered level while it
    // loads: a measurement is tried again rather than lost.
    let web;
    for (let attempt = 1; !web; ++attempt) {
      try {
        web = await withinTime(frameTimes(await browserFor(attempt), url, level), "the big level's frames");
      } catch (e) {
        if (attempt >= 3) throw e;
        console.error(`(the big level's page closed: trying again) ${e.message.split("\n")[0]}`);
      }
    }
    if (web.label !== "Level 02" || !web.drawn) throw new Error(`the big level is not playing (${web.label})`);
    if (web.size !== DEVICE_SIZE) throw new Error(`the canvas draws ${web.size} device pixels, not ${DEVICE_SIZE}`);
    let floor;
    for (let attempt = 1; !floor; ++attempt) {
      try {
        floor = await withinTime(browserFloor(await browserFor(attempt)), "the clear-only canvas");
      } catch (e) {
        if (attempt >= 3) throw e;
        console.error(`(the clear-only page failed: trying again) ${e.message.split("\n")[0]}`);
      }
    }
    if (floor.size !== DEVICE_SIZE) throw new Error(`the floor's canvas is ${floor.size}, not ${DEVICE_SIZE}`);
    const desktop = desktopRound();
    const r = {
      work: median(web.work), finished: median(web.finished), interval: median(web.intervals),
      floor: median(floor.finished), desktop: desktop.frame, desktopCpu: desktop.cpu, desktopFloor: desktop.floor,
    };
    rounds.push(r);
    if (round === 1) {
      console.log(`1,000-cube level, ${DEVICE_SIZE} device pixels (${PHONE.viewport.width}x${PHONE.viewport.height} CSS px at ${PHONE.deviceScaleFactor}x), ${FRAMES} frames a round:`);
      console.log(`  browser: ${web.renderer}; desktop: render_bench on Mesa (${desktop.faces} faces drawn)`);
    }
    console.log(`  round ${round}: browser finished ${r.finished.toFixed(1)} ms (work ${r.work.toFixed(2)}, interval ${r.interval.toFixed(1)}, floor ${r.floor.toFixed(1)}), ` +
      `desktop ${r.desktop.toFixed(1)} ms (main-thread CPU ${r.desktopCpu.toFixed(2)}, floor ${r.desktopFloor.toFixed(1)}): ` +
      `${(r.finished / r.desktop).toFixed(2)}x, floors ${(r.floor / r.desktopFloor).toFixed(2)}x`);
  }
  const all = (key) => rounds.map((r) => r[key]);
  console.log(`  medians of the rounds, min-max:`);
  console.log(`    browser, game + renderer per frame (submitted):  ${range(all("work"), 2)} ms`);
  console.log(`    browser, the frame with its GL work finished:   ${range(all("finished"))} ms`);
  console.log(`    browser, animation-frame interval:              ${range(all("interval"))} ms`);
  console.log(`    browser, clear-only floor (GL finished):        ${range(all("floor"))} ms`);
  console.log(`    desktop render_bench BM_GameFrame/1000:         ${range(all("desktop"))} ms (main-thread CPU ${range(all("desktopCpu"), 2)} ms)`);
  console.log(`    desktop render_bench BM_ClearOnly:              ${range(all("desktopFloor"))} ms`);
  console.log(`  browser / desktop, GL finished, round by round: ${range(rounds.map((r) => r.finished / r.desktop), 2)}x; ` +
    `floors ${range(rounds.map((r) => r.floor / r.desktopFloor), 2)}x; ` +
    `above the floor ${range(rounds.map((r) => (r.finished - r.floor) / Math.max(r.desktop - r.desktopFloor, 0.01)), 2)}x`);
}

async function pageLoads(browser, url) {
  const loads = [];
  for (let i = 0; i < LOADS; ++i) {
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    await page.goto(url);
    await page.evaluate(() => window.zorel.ready);
    loads.push(await page.evaluate(() => window.zorel.firstFrameAt));
    await context.close();
  }
  console.log(`navigation to first drawn frame: median ${median(loads).toFixed(0)} ms, best ${Math.min(...loads).toFixed(0)} ms, worst ${Math.max(...loads).toFixed(0)} ms (${LOADS} cold loads)`);
  const offline = await offlineLoads(browser, url);
  console.log(`second visit offline to first drawn frame: ${summary(offline.map(([, first]) => first))}`);
  console.log(`  of which files from the worker's cache and the .wasm ready: ${summary(offline.map(([ready]) => ready))}`);
}

async function transferSizes(url) {
  const files = ["index.html", "zorel-cubes.js", "zorel-cubes.wasm", "zorel-cubes.data", "manifest.webmanifest", "sw.js",
    ...fs.readdirSync(path.join(SITE, "icons")).map((f) => `icons/${f}`)];
  const sizes = await Promise.all(files.map((f) => gzipBytes(url + f)));
  const total = sizes.reduce((a, b) => a + b, 0);
  console.log("transfer size of a first visit (gzip; the service worker fetches each file once more to keep it):");
  files.forEach((f, i) => console.log(`  ${f.padEnd(28)} ${(sizes[i] / 1024).toFixed(1)} KiB (${(fs.statSync(path.join(SITE, f)).size / 1024).toFixed(1)} KiB raw)`));
  console.log(`  total                        ${(total / 1048576).toFixed(2)} MiB`);
  for (const share of libraryShares(path.dirname(SITE)))
    console.log(`  of which ${share.library.padEnd(19)} ${(share.gzip / 1024).toFixed(1)} KiB (${(share.raw / 1024).toFixed(1)} KiB raw, ${(100 * share.gzip / total).toFixed(1)}%)`);
}

async function main() {
  const server = await serve(SITE, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  if (ONLY.has("size")) await transferSizes(url);
  let browser = await launch();
  // A fresh browser for each retry: the closed page may have taken its browser with it.
  const browserFor = async (attempt) => {
    if (attempt > 1) {
      await withinTime(browser.close(), "closing the browser", 15000).catch(() => {});
      browser = await launch();
    }
    return browser;
  };
  try {
    if (ONLY.has("loads")) await pageLoads(browser, url);
    if (ONLY.has("frame")) await frameRounds(browserFor, url);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => {
  console.error(e.stack || e);
  process.exit(1);
});
