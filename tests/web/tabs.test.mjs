// Two tabs of the page on one site, sharing one save: the first plays and wins a level; the second says
// the game is open in another tab and does not start until the player taps "Play here", then starts from
// the first's count while the first stops saving and says so; the first can take the save back the same
// way. Without this both tabs would write their own stale progress over each other's.
//   node tests/web/tabs.test.mjs [SITE_FOLDER]      (default build/web/site)
import assert from "node:assert/strict";
import { PHONE, framework, load, playFirstLevel, run, serveSite, siteFolder, textOf, until, watchErrors } from "./browser.mjs";

const NOTICE = "#elsewhere:not([hidden])";
const held = (page) => page.evaluate(() => window.zorel.saveHeld());
const stored = (page, key) => page.evaluate((k) => localStorage.getItem("zorel-cubes/prefs/" + k), key);
const record = (name) => ({ Name: name, Gold: 1, Items: [] });

run("browser tabs", async (browser) => {
  const { server, url } = await serveSite(siteFolder());
  try {
    const context = await browser.newContext(PHONE);
    const errors = [];
    const first = await context.newPage();
    watchErrors(first, errors);
    const firstLines = [];
    first.on("console", (m) => firstLines.push(m.text()));
    await load(first, url);
    assert.equal(await held(first), true);
    assert.equal(await first.isVisible(NOTICE), false);
    await playFirstLevel(first);
    await until(first, "the win stored", () => localStorage.getItem("zorel-cubes/prefs/Level_Totalint") === "i2");

    const second = await context.newPage();
    watchErrors(second, errors);
    await second.goto(url);
    await second.waitForSelector(NOTICE);
    assert.equal(await second.textContent("#elsewhere-text"), "Zorel Cubes is open in another tab");
    assert.equal(await second.textContent("#elsewhere button"), "Play here");
    assert.equal(await held(second), false);
    assert.equal(await second.evaluate(() => window.zorel.runtimeAt), null, "the second tab's game started");

    // Play here: the second starts from what the first saved, and the first steps aside.
    await second.tap("#elsewhere button");
    await second.evaluate(() => window.zorel.ready);
    assert.equal(await held(second), true);
    assert.equal(await second.isVisible(NOTICE), false);
    assert.equal(await textOf(second, "//LevelLabel"), "Level 02");
    await first.waitForSelector(NOTICE);
    assert.equal(await held(first), false);
    assert.equal(await first.textContent("#elsewhere-text"), "Zorel Cubes is open in another tab");
    const said = "[info] Preferences: Zorel Cubes is open in another tab; this one saves nothing more";
    for (let waited = 0; !firstLines.some((l) => l.includes(said)); waited += 50) {
      assert.ok(waited < 5000, "the first tab did not say it stopped saving");
      await first.waitForTimeout(50);
    }
    // The first's game still runs behind the notice, but what it changes stays in its memory.
    await framework(first, { op: "saveObject", key: "FromFirst", value: record("first") });
    await framework(second, { op: "saveObject", key: "FromSecond", value: record("second") });
    assert.equal(await stored(second, "FromFirstSeamRecord"), null, "the first tab still writes");
    assert.notEqual(await stored(second, "FromSecondSeamRecord"), null, "the second tab does not write");

    // And back: the first loads again to play here, from the second's save, and the second steps aside.
    await Promise.all([first.waitForEvent("load"), first.tap("#elsewhere button")]);
    await first.evaluate(() => window.zorel.ready);
    assert.equal(await held(first), true);
    assert.equal(await first.isVisible(NOTICE), false);
    assert.equal(await textOf(first, "//LevelLabel"), "Level 02");
    await second.waitForSelector(NOTICE);
    assert.equal(await held(second), false);
    // A tab that finds the save taken plays by itself once the tab holding it is closed; the one whose
    // game stopped saving stays as it is.
    const third = await context.newPage();
    watchErrors(third, errors);
    await third.goto(url);
    await third.waitForSelector(NOTICE);
    await first.close();
    await until(third, "the third tab's start once the first was closed", () => window.zorel.firstFrameAt !== null);
    assert.equal(await held(third), true);
    assert.equal(await third.isVisible(NOTICE), false);
    assert.equal(await held(second), false);
    assert.equal(await second.isVisible(NOTICE), true);
    assert.deepEqual(errors, []);
  } finally {
    server.close();
  }
});
