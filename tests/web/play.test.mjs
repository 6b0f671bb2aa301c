// Plays the browser build in headless Chromium as a phone would: a portrait touch screen, real touch
// taps at the points the page's seam (window.zorel) reports. The page loads and draws the first level; the
// first tap on a cube starts the level and moves that cube (a blocked one bumps and buzzes the phone, a
// free one slides with its sound); Continue is taken on the win panel's first frame, and from the last tap
// of a level to the next level's first playable frame is less than 4.2 s of the game's clock (the page
// runs on a fixed frame time, ?dt=); the next level opens under a banner and its first tap starts it and
// moves a cube; a won level is still won after a reload. All on a phone at pixel ratio 3. The play screen
// fits it (the layout seam: nothing overlaps or leaves the screen, the title leaves at the start), and the
// same swipe in CSS pixels turns the cubes as far at pixel ratios 1, 2 and 3.
// A fling coasts and stops, a pinch off the middle keeps the cube under the fingers, a double tap after
// zoom and a turn to landscape brings every cube back, and the hint on level 95 marks a cube the player
// can see.
//   node tests/web/play.test.mjs [SITE_FOLDER]      (default build/web/site)
import assert from "node:assert/strict";
import zlib from "node:zlib";
import { LEVEL, PHONE as PHONE_CONTEXT, load, pointOf, run, serveSite, siteFolder, tap, textOf, until, watchErrors } from "./browser.mjs";

const PHONE = { ...PHONE_CONTEXT, deviceScaleFactor: 3 };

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

// Every visible UI element inside the page and clear of the others (its own children aside), every cube
// in play inside the page.
async function checkLayout(page, when) {
  const layout = await page.evaluate(() => window.zorel.layout());
  const ui = layout.filter((e) => e.kind === "ui");
  assert.ok(ui.length > 0 && layout.some((e) => e.kind === "cube"), `${when}: the layout lists no UI or no cube`);
  const { width, height } = PHONE.viewport;
  const inside = (e) => e.x0 >= -0.5 && e.y0 >= -0.5 && e.x1 <= width + 0.5 && e.y1 <= height + 0.5;
  for (const e of layout) assert.ok(inside(e), `${when}: ${e.path} leaves the screen: ${JSON.stringify(e)}`);
  const nested = (a, b) => a.startsWith(b + "/") || b.startsWith(a + "/");
  const overlap = (a, b) =>
    Math.min(a.x1, b.x1) - Math.max(a.x0, b.x0) > 0.5 && Math.min(a.y1, b.y1) - Math.max(a.y0, b.y0) > 0.5;
  for (let i = 0; i < ui.length; ++i)
    for (let k = i + 1; k < ui.length; ++k)
      if (!nested(ui[i].path, ui[k].path))
        assert.ok(!overlap(ui[i], ui[k]), `${when}: ${ui[i].path} overlaps ${ui[k].path}`);
  return layout;
}

// From the last tap of a level on, inside the page, frame by frame: as soon as the win panel's Continue is
// seen, a touch on it in the same frame (so it lands on the panel's first drawn frame, which no round trip
// from here could hit); then the first frame in which a tap would move a cube of the next level. The game's
// clock at both.
const CONTINUE_AND_NEXT_LEVEL = (timeoutMs) =>
  new Promise((resolve, reject) => {
    const canvas = document.querySelector("#canvas");
    const touch = (type, at) => {
      const t = new Touch({ identifier: 9, target: canvas, clientX: at.x, clientY: at.y, pageX: at.x, pageY: at.y });
      const down = type === "touchend" ? [] : [t];
      canvas.dispatchEvent(new TouchEvent(type, { touches: down, targetTouches: down, changedTouches: [t], bubbles: true, cancelable: true }));
    };
    const end = performance.now() + timeoutMs;
    let continued = null;
    const frame = () => {
      if (performance.now() > end) return reject(new Error(continued ? "the next level never became playable" : "no win panel"));
      if (!continued) {
        const at = window.zorel.pointOf("//ContinueButton");
        if (at) {
          continued = window.zorel.clock();
          touch("touchstart", at);
          touch("touchend", at);
        }
      } else {
        const cube = window.zorel.playable();
        if (cube) return resolve({ continued, playable: window.zorel.clock(), cube });
      }
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  });

// A touch swipe of dx CSS pixels from the middle of the page, in small steps a frame apart, held still at
// its end until the turn has stopped, so no coast follows the release.
async function swipe(page, dx) {
  const cdp = await page.context().newCDPSession(page);
  const x = PHONE.viewport.width / 2, y = PHONE.viewport.height / 2;
  const touch = (type, at) =>
    cdp.send("Input.dispatchTouchEvent", { type, touchPoints: type === "touchEnd" ? [] : [{ x: at, y }] });
  await touch("touchStart", x);
  const steps = 12;
  for (let i = 1; i <= steps; ++i) {
    await touch("touchMove", x + (dx * i) / steps);
    await page.waitForTimeout(20);
  }
  for (let i = 0; i < 10; ++i) {
    await touch("touchMove", x + dx);
    await page.waitForTimeout(20);
  }
  await touch("touchEnd", x + dx);
  await page.waitForTimeout(700);
  await cdp.detach();
}

// Where the first cube is seen after the same swipe at a pixel ratio, before the start tap (which would
// lock the turning while the tutorial's first hint shows).
async function cubeAfterSwipe(browser, url, ratio) {
  const context = await browser.newContext({ ...PHONE, deviceScaleFactor: ratio });
  try {
    const page = await context.newPage();
    await load(page, url);
    const before = await pointOf(page, `${LEVEL}/Cube 1`);
    await swipe(page, 60);
    const after = await pointOf(page, `${LEVEL}/Cube 1`);
    assert.ok(before && after, `the first cube is not on the screen at pixel ratio ${ratio}`);
    return { before, after };
  } finally {
    await context.close();
  }
}

// --- the camera under the fingers: fling, pinch, turn and reset, the hint ----------------------------

/** A CDP session for raw touches: `touch(type, points)` with points [{x, y}] in CSS pixels. */
async function touches(page) {
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, points) =>
    cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points.map((p, id) => ({ x: p.x, y: p.y, id })) });
  return { touch, detach: () => cdp.detach() };
}

const centreOf = (e) => ({ x: (e.x0 + e.x1) / 2, y: (e.y0 + e.y1) / 2 });

// A fling: a quick swipe whose release comes at the point of its last move, as a finger lets go.
// Resolves with where the cube was seen at the release and over the half second and more after it.
async function fling(page, cube) {
  const { touch, detach } = await touches(page);
  const { width, height } = PHONE.viewport;
  const y = height * 0.55;
  let x = width * 0.3;
  await touch("touchStart", [{ x, y }]);
  for (let i = 0; i < 8; ++i) {
    x += 16;
    await touch("touchMove", [{ x, y }]);
    await page.waitForTimeout(16);
  }
  await touch("touchEnd", []);
  const at = async () => pointOf(page, cube);
  const released = await at();
  await page.waitForTimeout(150);
  const coasting = await at();
  await page.waitForTimeout(600);
  const settled = await at();
  await page.waitForTimeout(400);
  const later = await at();
  await detach();
  return { released, coasting, settled, later };
}

// Two fingers 80 CSS px apart around `mid`, drawn apart to `spread` px over a few frames.
async function pinch(page, mid, spread) {
  const { touch, detach } = await touches(page);
  const pair = (d) => [{ x: mid.x - d / 2, y: mid.y }, { x: mid.x + d / 2, y: mid.y }];
  await touch("touchStart", pair(80));
  const steps = 8;
  for (let i = 1; i <= steps; ++i) {
    await touch("touchMove", pair(80 + ((spread - 80) * i) / steps));
    await page.waitForTimeout(20);
  }
  await touch("touchEnd", []);
  await page.waitForTimeout(100);
  await detach();
}

// A point of the page at least `clear` CSS px from every UI element and cube: empty space for a double tap.
async function emptyPoint(page, clear = 40) {
  const layout = await page.evaluate(() => window.zorel.layout());
  const { width, height } = page.viewportSize();
  for (let y = height - 20; y > 20; y -= 10)
    for (let x = 20; x < width - 20; x += 10)
      if (layout.every((e) => x < e.x0 - clear || x > e.x1 + clear || y < e.y0 - clear || y > e.y1 + clear))
        return { x, y };
  return null;
}

async function cameraCases(browser, url) {
  const context = await browser.newContext(PHONE);
  try {
    const page = await context.newPage();
    await load(page, url);
    // Past the first frames, which may be slow. Before the start tap, which locks the turning while the
    // tutorial's first hint shows.
    await page.waitForTimeout(500);
    const turn = await fling(page, `${LEVEL}/Cube 1`);
    const moved = (a, b) => Math.hypot(a.x - b.x, a.y - b.y);
    assert.ok(moved(turn.coasting, turn.released) > 2, `the fling did not coast: ${JSON.stringify(turn)}`);
    assert.ok(moved(turn.later, turn.settled) < 0.5, `the fling still turned 0.6 s after the release: ${JSON.stringify(turn)}`);

    // A pinch centred on a cube off the middle keeps that cube under the fingers.
    await load(page, url);
    const cubes = (await page.evaluate(() => window.zorel.layout())).filter((e) => e.kind === "cube");
    const off = cubes.map((e) => ({ e, c: centreOf(e) })).sort((a, b) =>
      Math.abs(b.c.x - PHONE.viewport.width / 2) - Math.abs(a.c.x - PHONE.viewport.width / 2))[0];
    const under = await pointOf(page, off.e.path);
    // Far enough to show, not so far that the held view must move the row back over the play area.
    await pinch(page, under, 100);
    assert.ok((await page.evaluate(() => window.zorel.zoom())) > 1.2, "the pinch did not zoom");
    const after = await pointOf(page, off.e.path);
    assert.ok(moved(after, under) < 3, `the pinched cube slid from under the fingers: ${JSON.stringify({ under, after })}`);

    // Zoomed, then the phone turned, then a double tap: every cube back on the screen, the zoom gone.
    await page.setViewportSize({ width: 844, height: 390 });
    await page.waitForTimeout(300);
    const spot = await emptyPoint(page);
    assert.ok(spot, "no empty space to double-tap in landscape");
    await page.touchscreen.tap(spot.x, spot.y);
    await page.waitForTimeout(120);
    await page.touchscreen.tap(spot.x, spot.y);
    await page.waitForTimeout(200);
    assert.equal(await page.evaluate(() => window.zorel.zoom()), 1, "the double tap left the zoom");
    for (const e of (await page.evaluate(() => window.zorel.layout())).filter((e) => e.kind === "cube"))
      assert.ok(e.x0 >= -0.5 && e.y0 >= -0.5 && e.x1 <= 844.5 && e.y1 <= 390.5,
        `after zoom, turn and double tap ${e.path} is off the screen: ${JSON.stringify(e)}`);
    await page.setViewportSize(PHONE.viewport);

    // Level 95: the hint marks a cube the player can see.
    await page.evaluate(() => localStorage.setItem("zorel-cubes/prefs/Level_Totalint", "i95"));
    await load(page, url);
    assert.equal(await textOf(page, "//LevelLabel"), "Level 95");
    await tap(page, "//TapToStart");
    await until(page, "the start button to go", () => window.zorel.pointOf("//TapToStart") === null);
    await tap(page, "//HintButton");
    const hinted = await until(page, "a hinted cube", () => window.zorel.cubes().find((c) => c.hinted));
    assert.ok(hinted.free, `the hint marked a blocked cube: ${JSON.stringify(hinted)}`);
    // Seen now, or once the view has turned to it.
    await page.waitForTimeout(700);
    const seen = (await page.evaluate(() => window.zorel.cubes())).find((c) => c.path === hinted.path);
    assert.ok(seen && seen.seen > 1, `the hinted cube cannot be seen: ${JSON.stringify(seen)}`);
  } finally {
    await context.close();
  }
}

run("browser play", async (browser) => {
  const { server, url } = await serveSite(siteFolder());
  const errors = [];
  try {
    const context = await browser.newContext(PHONE);
    await context.addInitScript(RECORD_FEEDBACK);
    const page = await context.newPage();
    watchErrors(page, errors);

    // Loads and draws the first level: its label, and a cube's colour where the seam says it is. The
    // game's clock advances by a fixed 1/60 s a frame, however fast the machine draws.
    await load(page, `${url}?dt=0.0166667`);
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

    await checkLayout(page, "before the start");

    // The first tap on a cube starts the level and moves that cube: behind the first one, it bumps and
    // buzzes, then settles back where it was. The start button goes, the title and the pre-game hint with it.
    const cube2 = await tap(page, `${LEVEL}/Cube 2`);
    await until(page, "the start button to go", () => window.zorel.pointOf("//TapToStart") === null);
    await until(page, "a vibration", () => window.vibrations.length > 0);
    const shown = (await checkLayout(page, "in play")).map((e) => e.path);
    assert.ok(!shown.some((p) => p.startsWith("Canvas/PreGamePanel/TapToStart/")),
      `the title or the pre-game hint stays in play: ${shown}`);
    await until(page, "the bumped cube to move", ({ p, from }) => {
      const at = window.zorel.pointOf(p);
      return at && Math.hypot(at.x - from.x, at.y - from.y) > 2;
    }, { p: `${LEVEL}/Cube 2`, from: cube2 }, 3000);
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

    // The rest of the level, each cube once the one before it is gone; the last tap, then Continue on the
    // win panel's first frame, the only tap before the next level answers one.
    await page.waitForTimeout(1500);
    await tap(page, `${LEVEL}/Cube 2`);
    await until(page, "the third cube to join", () => window.zorel.playable() !== null, undefined, 5000);
    const lastTap = await page.evaluate(() => window.zorel.clock());
    await tap(page, `${LEVEL}/Cube 3`);
    const next = await page.evaluate(CONTINUE_AND_NEXT_LEVEL, 15000);
    const seconds = next.playable.time - lastTap.time;
    console.log(`browser play: last tap to the next level's first playable frame: ${seconds.toFixed(3)} s of the game's clock ` +
      `(${next.playable.frame - lastTap.frame} frames; Continue ${(next.continued.time - lastTap.time).toFixed(3)} s after the last tap)`);
    assert.ok(seconds < 4.2, `${seconds} s from the last tap to the next level's first playable frame`);

    // The next level opens under a small banner, and its first tap starts it and moves a cube.
    assert.equal(await textOf(page, "//LevelLabel"), "Level 02");
    assert.equal(await textOf(page, "Canvas/PreGamePanel/TapToStart/Banner/BannerLabel"), "Level 02");
    assert.equal(await pointOf(page, "Canvas/PreGamePanel/TapToStart/Title"), null, "the title was for the first launch");
    const from = await tap(page, next.cube);
    await until(page, "the next level's first cube to move", ({ p, from }) => {
      const at = window.zorel.pointOf(p);
      return !at || Math.hypot(at.x - from.x, at.y - from.y) > 5;
    }, { p: next.cube, from });
    assert.equal(await pointOf(page, "//TapToStart"), null, "the same tap started the level");

    await load(page, url);
    assert.equal(await textOf(page, "//LevelLabel"), "Level 02");

    // Leaving the page is the quit step: the cubes put themselves away.
    assert.ok(await pointOf(page, "Levels/Level 2/Cube 1"), "the second level's cube is not on the screen");
    await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent("pagehide", { persisted: false })));
    assert.equal(await pointOf(page, "Levels/Level 2/Cube 1"), null);
    assert.deepEqual(errors, []);

    // The same swipe turns the cubes as far at every pixel ratio.
    const turns = [];
    for (const ratio of [1, 2, 3]) turns.push(await cubeAfterSwipe(browser, url, ratio));
    for (const { before, after } of turns)
      assert.ok(Math.hypot(after.x - before.x, after.y - before.y) > 5, `the swipe turned nothing: ${JSON.stringify(turns)}`);
    for (const t of turns.slice(1))
      assert.ok(Math.hypot(t.after.x - turns[0].after.x, t.after.y - turns[0].after.y) < 1.5,
        `the same swipe turned differently by pixel ratio: ${JSON.stringify(turns)}`);

    await cameraCases(browser, url);
  } finally {
    server.close();
  }
});
