// Figures of the browser build: the page's transfer size (gzip, as web/serve.mjs sends it) with each
// compiled-in library's share, the time from navigation to the first drawn frame in headless Chromium with
// a phone context, cold and on a second visit offline (from the service worker's cache), and the frame
// time on a 1,000-cube level beside the desktop build's on the same level at the same size. The browser's
// frame is given as its work and as the frame with its GL work finished: a 1-pixel readPixels after the
// frame waits for the GPU process to have drawn it, as the desktop's glFinish does.
//   node bench/web/page_bench.mjs            (after ./scripts/build-web and the release build)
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
const SITE = path.join(ROOT, "build/web/site");
const GAME = path.join(ROOT, "build/release/app/zorel-cubes");
const LEVELS = path.join(ROOT, "build/release/app/zorel-levels");
const { chromium } = createRequire(path.join(ROOT, "tests/web/package.json"))("playwright-core");
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const LOADS = Number(process.env.ZOREL_BENCH_LOADS || 7);
const FRAMES = 300;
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
  const samples = await page.evaluate((frames) => new Promise((resolve) => {
    const work = [];
    const finished = [];
    const intervals = [];
    // The game's own context: asking a canvas again for the kind it has gives the same one.
    const gl = document.querySelector("canvas").getContext("webgl2");
    const pixel = new Uint8Array(4);
    let last = 0;
    // Past the load's first frames, then one sample per animation frame.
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
  return { label, drawn, ...samples };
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

function desktopFrameMs(levelText) {
  // The same level in the desktop build's window (offscreen without a display): the time of 300 more
  // frames, from two runs that differ only in their frame count.
  const content = fs.mkdtempSync(path.join(os.tmpdir(), "zorel-bench-content-"));
  fs.cpSync(path.join(ROOT, "content"), content, { recursive: true });
  fs.writeFileSync(path.join(content, REPLACED_LEVEL), levelText);
  const run = (frames) => {
    const prefs = path.join(content, `prefs-${frames}.db`);
    execFileSync(GAME, ["prefs", "--prefs", prefs, "set", "Level_Totalint", "int", "2"]);
    const script = path.join(content, `frames-${frames}.txt`);
    fs.writeFileSync(script, `frames ${frames}\nquit\n`);
    const start = process.hrtime.bigint();
    execFileSync(GAME, ["--content", content, "--prefs", prefs, "--size", "780x1688", "--fixed-dt", "0.0166667", "--script", script], { stdio: "ignore" });
    return Number(process.hrtime.bigint() - start) / 1e6;
  };
  const short = median([run(10), run(10), run(10)]);
  const long = median([run(10 + FRAMES), run(10 + FRAMES), run(10 + FRAMES)]);
  fs.rmSync(content, { recursive: true, force: true });
  return (long - short) / FRAMES;
}

async function main() {
  const server = await serve(SITE, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const files = ["index.html", "zorel-cubes.js", "zorel-cubes.wasm", "zorel-cubes.data", "manifest.webmanifest", "sw.js",
    ...fs.readdirSync(path.join(SITE, "icons")).map((f) => `icons/${f}`)];
  const sizes = await Promise.all(files.map((f) => gzipBytes(url + f)));
  const total = sizes.reduce((a, b) => a + b, 0);
  console.log("transfer size of a first visit (gzip; the service worker fetches each file once more to keep it):");
  files.forEach((f, i) => console.log(`  ${f.padEnd(28)} ${(sizes[i] / 1024).toFixed(1)} KiB (${(fs.statSync(path.join(SITE, f)).size / 1024).toFixed(1)} KiB raw)`));
  console.log(`  total                        ${(total / 1048576).toFixed(2)} MiB`);
  for (const share of libraryShares(path.join(ROOT, "build/web")))
    console.log(`  of which ${share.library.padEnd(19)} ${(share.gzip / 1024).toFixed(1)} KiB (${(share.raw / 1024).toFixed(1)} KiB raw, ${(100 * share.gzip / total).toFixed(1)}%)`);

  let browser = await launch();
  // A fresh browser for each retry: the closed page may have taken its browser with it.
  const browserFor = async (attempt) => {
    if (attempt > 1) {
      await browser.close().catch(() => {});
      browser = await launch();
    }
    return browser;
  };
  try {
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

    const level = bigLevel();
    // Headless Chromium now and then closes the page of this heavy software-rendered level while it
    // loads: a measurement is tried again rather than lost.
    let web;
    for (let attempt = 1; !web; ++attempt) {
      try {
        web = await frameTimes(await browserFor(attempt), url, level);
      } catch (e) {
        if (attempt >= 3) throw e;
        console.error(`(the big level's page closed: trying again) ${e.message.split("\n")[0]}`);
      }
    }
    if (web.label !== "Level 02" || !web.drawn) throw new Error(`the big level is not playing (${web.label})`);
    console.log(`1,000-cube level, browser (${PHONE.viewport.width}x${PHONE.viewport.height} CSS px at ${PHONE.deviceScaleFactor}x, software WebGL2):`);
    console.log(`  game + renderer per frame (submitted): mean ${mean(web.work).toFixed(2)} ms, median ${median(web.work).toFixed(2)} ms, 95th ${percentile(web.work, 0.95).toFixed(2)} ms`);
    console.log(`  the frame with its GL work finished: mean ${mean(web.finished).toFixed(2)} ms, median ${median(web.finished).toFixed(2)} ms, 95th ${percentile(web.finished, 0.95).toFixed(2)} ms`);
    console.log(`  animation-frame interval:  median ${median(web.intervals).toFixed(2)} ms, 95th ${percentile(web.intervals, 0.95).toFixed(2)} ms`);
    const desktop = desktopFrameMs(level);
    console.log(`1,000-cube level, desktop window (780x1688, Mesa): ${desktop.toFixed(2)} ms per frame (game, renderer, glFinish)`);
    console.log(`  browser / desktop, GL finished: ${(median(web.finished) / desktop).toFixed(2)}x`);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => {
  console.error(e.stack || e);
  process.exit(1);
});
