// What the browser tests share: the site served on a loopback port, headless Chromium with a phone
// context, waiting on the page, and real touch taps at the points the page's seam (window.zorel) reports.
import assert from "node:assert/strict";
import path from "node:path";
import { chromium } from "playwright-core";
import { serve } from "../../web/serve.mjs";

export const CHROMIUM = process.env.ZOREL_CHROMIUM || "/usr/bin/chromium";
export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
export const LEVEL = "Levels/Level 1";

export const siteFolder = () => path.resolve(process.argv[2] || "build/web/site");

/** Serves `folder`; resolves with {server, url}. */
export async function serveSite(folder) {
  const server = await serve(folder, 0);
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

export function launch() {
  return chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    // No GPU on test machines: WebGL2 through the software rasteriser.
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"],
  });
}

/** Collects the page's uncaught errors and error lines into `errors`. */
export function watchErrors(page, errors) {
  page.on("pageerror", (e) => errors.push(e.message));
  page.on("console", (m) => {
    if (m.type() === "error" || /^\[error\]/.test(m.text())) errors.push(m.text());
  });
}

export async function until(page, what, probe, arg, timeout = 10000) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await page.evaluate(probe, arg);
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await page.waitForTimeout(50);
  }
}

export const pointOf = (page, p) => page.evaluate((p) => window.zorel.pointOf(p), p);
export const textOf = (page, p) => page.evaluate((p) => window.zorel.text(p), p);
/** One request to the framework through the page's seam. */
export const framework = (page, request) => page.evaluate((r) => window.zorel.framework(r), request);

export async function tap(page, objectPath) {
  const at = await pointOf(page, objectPath);
  assert.ok(at, `${objectPath} is not on the screen`);
  await page.touchscreen.tap(at.x, at.y);
  return at;
}

export async function load(page, url) {
  await page.goto(url);
  await page.evaluate(() => window.zorel.ready);
}

/** Taps the first level's three cubes in an order that clears it (the first tap starts the level too);
 *  resolves at the win panel. */
export async function playFirstLevel(page) {
  for (const name of ["Cube 1", "Cube 2", "Cube 3"]) {
    await tap(page, `${LEVEL}/${name}`);
    await page.waitForTimeout(1500);
  }
  await until(page, "the win panel", () => window.zorel.pointOf("//ContinueButton") !== null, undefined, 15000);
}

/** Runs `body(browser)` and reports the test's outcome as `name: ok` or `name: FAILED`. */
export async function run(name, body) {
  let browser;
  try {
    browser = await launch();
    await body(browser);
    console.log(`${name}: ok`);
  } catch (e) {
    console.error(`${name}: FAILED: ${e.stack || e}`);
    process.exitCode = 1;
  } finally {
    if (browser) await browser.close();
  }
}
