// Plays the browser build in headless Chromium as a phone would: a portrait touch screen, real touch
// taps at the points the page's seam (window.zorel) reports. The page loads and draws the first level, the
// start button and a free cube answer taps, a blocked cube buzzes the phone, and a won level is still
// won after a reload.
//   node tests/web/play.test.mjs [SITE_FOLDER]      (default build/web/site)
import assert from "node:assert/strict";
import zlib from "node:zlib";
import { LEVEL, PHONE, load, pointOf, run, serveSite, siteFolder, tap, textOf, until, watchErrors } from "./browser.mjs";

// Before any of the page's scripts run: navigator.vibrate becomes a recorder, and the Web Audio sources
// the page starts are counted.
const RECORD_FEEDBACK = () => {
  window.soundsStarted = 0;
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    window.soundsStarted += 1;
    return start.apply(this, args);
  };
  window.vibrations = [];
  Object.defineProperty(Navigator.prototype, "vibrate", {
    configurable: true,
    value(pattern) {
      window.vibrations.push(pattern);
      return true;
    },
  });
};

// The colour of one CSS pixel of the page as shown. A one-pixel PNG row has no neighbours, so every
// filter type leaves its bytes as they are.
async function pixelAt(page, x, y) {
  const png = await page.screenshot({ clip: { x: Math.round(x), y: Math.round(y), width: 1, height: 1 }, scale: "css" });
  const chunks = [];
  for (let at = 8; at < png.length; ) {
    const size = png.readUInt32BE(at);
    if (png.toString("ascii", at + 4, at + 8) === "IDAT") chunks.push(png.subarray(at + 8, at + 8 + size));
    at += 12 + size;
  }
  const row = zlib.inflateSync(Buffer.concat(chunks));
  return [row[1], row[2], row[3]];
}

run("browser play", async (browser) => {
  const { server, url } = await serveSite(siteFolder());
  const errors = [];
  try {
    const context = await browser.newContext(PHONE);
    await context.addInitScript(RECORD_FEEDBACK);
    const page = await context.newPage();
    watchErrors(page, errors);

    // Loads and draws the first level: its label, and a cube's colour where the seam says it is.
    await load(page, url);
    assert.equal(await textOf(page, "//LevelLabel"), "Level 01");
    const cube1 = await pointOf(page, `${LEVEL}/Cube 1`);
    assert.ok(cube1, "the first cube is not on the screen");
    const background = await pixelAt(page, 4, PHONE.viewport.height * 0.75);
    assert.notDeepEqual(await pixelAt(page, cube1.x, cube1.y), background, "nothing drawn where the cube is");
    assert.equal(await pointOf(page, "Levels/No Such Cube"), null);
    assert.equal(await textOf(page, `${LEVEL}/Cube 1`), null, "a cube has no label");
    // The page itself neither scrolls nor zooms.
    assert.deepEqual(
      await page.evaluate(() => [document.documentElement.scrollHeight <= innerHeight, visualViewport.scale]),
      [true, 1],
    );

    // The start button takes the tap and goes away.
    await tap(page, "//TapToStart");
    await until(page, "the start button to go", () => window.zorel.pointOf("//TapToStart") === null);

    // A blocked cube bumps and buzzes, then settles back where it was.
    const cube2 = await tap(page, `${LEVEL}/Cube 2`);
    await until(page, "a vibration", () => window.vibrations.length > 0);
    await until(page, "the bumped cube to settle", ({ p, from }) => {
      const at = window.zorel.pointOf(p);
      return at && Math.hypot(at.x - from.x, at.y - from.y) < 1;
    }, { p: `${LEVEL}/Cube 2`, from: cube2 }, 3000);

    // A free cube slides with its sound: it moves away from where it was tapped.
    const soundsBefore = await page.evaluate(() => window.soundsStarted);
    await tap(page, `${LEVEL}/Cube 1`);
    await until(page, "the free cube to move", ({ p, from }) => {
      const at = window.zorel.pointOf(p);
      return !at || Math.hypot(at.x - from.x, at.y - from.y) > 5;
    }, { p: `${LEVEL}/Cube 1`, from: cube1 });
    await until(page, "the slide's sound", (before) => window.soundsStarted > before, soundsBefore);

    // The rest of the level, each cube once the one before it is gone, then a reload.
    for (const name of ["Cube 2", "Cube 3"]) {
      await page.waitForTimeout(1500);
      await tap(page, `${LEVEL}/${name}`);
    }
    await until(page, "the win panel", () => window.zorel.pointOf("//ContinueButton") !== null, undefined, 15000);
    await load(page, url);
    assert.equal(await textOf(page, "//LevelLabel"), "Level 02");

    // Leaving the page is the quit step: the cubes put themselves away.
    assert.ok(await pointOf(page, "Levels/Level 2/Cube 1"), "the second level's cube is not on the screen");
    await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent("pagehide", { persisted: false })));
    assert.equal(await pointOf(page, "Levels/Level 2/Cube 1"), null);
    assert.deepEqual(errors, []);
  } finally {
    server.close();
  }
});
