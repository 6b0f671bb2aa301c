// The installable page: its manifest and service worker as Chromium reads them, a start with no network
// at all (the context offline, the server gone) played to a win, and a new build served over an old
// cache: the running page stays whole on its build, the next start takes the new one whole, and the old
// cache goes.
//   node tests/web/offline.test.mjs [SITE_FOLDER]      (default build/web/site)
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { writeServiceWorker } from "../../web/service-worker.mjs";
import { PHONE, load, playFirstLevel, run, serveSite, siteFolder, textOf, until, watchErrors } from "./browser.mjs";

const installed = () => navigator.serviceWorker.ready.then((r) => r.active.scriptURL);
const controlled = () => navigator.serviceWorker.controller !== null;
const buildOf = () => ({ title: document.title, script: window.zorelTestBuild || "first" });
const cacheNames = () => caches.keys();

async function installable(page, url) {
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    return (await fetch(link.href)).json();
  });
  assert.equal(manifest.name, "Zorel Cubes");
  assert.equal(manifest.orientation, "portrait");
  assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
  for (const [size, purpose] of [["192x192", "any"], ["512x512", "any"], ["192x192", "maskable"], ["512x512", "maskable"]]) {
    const icon = manifest.icons.find((i) => i.sizes === size && i.purpose === purpose);
    assert.ok(icon, `no ${purpose} icon of ${size}`);
    const dimensions = await page.evaluate(async (src) => {
      const image = await createImageBitmap(await (await fetch(src)).blob());
      return `${image.width}x${image.height}`;
    }, new URL(icon.src, url).href);
    assert.equal(dimensions, size, icon.src);
  }
  // Chromium's own reading of the manifest: what it would install, and that nothing in it is wrong.
  const cdp = await page.context().newCDPSession(page);
  const { errors, parsed } = await cdp.send("Page.getAppManifest");
  assert.deepEqual(errors, []);
  assert.ok(parsed, "Chromium parsed no manifest");
  assert.equal(await page.evaluate(installed), new URL("sw.js", url).href);
  // The first visit's page stays with the network; the worker takes the next start.
  assert.equal(await page.evaluate(controlled), false);
}

async function offline(browser, site) {
  const { server, url } = await serveSite(site);
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const errors = [];
  watchErrors(page, errors);
  await load(page, url);
  await installable(page, url);
  // No network: the context is offline and nothing listens on the port any more.
  await context.setOffline(true);
  const closed = new Promise((resolve) => server.close(resolve));
  server.closeAllConnections();
  await closed;
  await load(page, url);
  assert.ok(await page.evaluate(controlled), "the offline start did not come from the service worker");
  assert.equal(await textOf(page, "//LevelLabel"), "Level 01");
  await playFirstLevel(page);
  await load(page, url);
  assert.equal(await textOf(page, "//LevelLabel"), "Level 02");
  assert.deepEqual(errors, []);
  await context.close();
}

async function newBuild(browser, site) {
  // A copy of the site that can be changed into a next build: another page title and script.
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "zorel-site-"));
  fs.cpSync(site, folder, { recursive: true });
  const { server, url } = await serveSite(folder);
  try {
    const context = await browser.newContext(PHONE);
    let page = await context.newPage();
    const errors = [];
    watchErrors(page, errors);
    await load(page, url);
    await page.evaluate(installed);
    await load(page, url);
    assert.ok(await page.evaluate(controlled));
    const first = await page.evaluate(cacheNames);
    assert.equal(first.length, 1);

    const index = path.join(folder, "index.html");
    fs.writeFileSync(index, fs.readFileSync(index, "utf8").replace("<title>Zorel Cubes</title>", "<title>Zorel Cubes, next</title>"));
    fs.appendFileSync(path.join(folder, "zorel-cubes.js"), '\nwindow.zorelTestBuild = "next";\n');
    writeServiceWorker(folder);
    // This start still runs the build it began with, whole, while the next one is fetched and waits.
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await until(page, "the next build to wait", () =>
      navigator.serviceWorker.getRegistration().then((r) => r.waiting !== null), undefined, 20000);
    assert.deepEqual(await page.evaluate(buildOf), { title: "Zorel Cubes", script: "first" });

    // The next start takes the next build, every file of it, and the old cache is gone.
    await page.close();
    page = await context.newPage();
    watchErrors(page, errors);
    await load(page, url);
    assert.deepEqual(await page.evaluate(buildOf), { title: "Zorel Cubes, next", script: "next" });
    assert.equal(await textOf(page, "//LevelLabel"), "Level 01");
    const next = await until(page, "the old cache to go", () => caches.keys().then((k) => (k.length === 1 ? k : null)));
    assert.notDeepEqual(next, first);
    assert.deepEqual(errors, []);
    await context.close();
  } finally {
    server.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

run("browser offline", async (browser) => {
  const site = siteFolder();
  await offline(browser, site);
  await newBuild(browser, site);
});
