// A hard level played to its loss in headless Chromium on a 390x844 phone at pixel ratio 3: the
// pre-game panel says "Hard level", the HUD shows three hearts, each bump on a blocked cube costs one,
// and at none the Lose panel opens (no "Keep going" without the gold); Retry brings the level back with
// its hearts. The level is the first of the shipped set whose file gives hearts.
//   node tests/web/hard.test.mjs [SITE_FOLDER]      (default build/web/site)
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { PHONE as PHONE_CONTEXT, load, pointOf, run, serveSite, siteFolder, tap, textOf, until, watchErrors } from "./browser.mjs";

const PHONE = { ...PHONE_CONTEXT, deviceScaleFactor: 3 };
const LEVELS = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../content/levels");

// The level count that plays the first hard level (the k-th file, in the order of the names, is level k),
// and its cubes that wait on others at the start.
function firstHardLevel() {
  const files = fs.readdirSync(LEVELS).filter((f) => f.endsWith(".json")).sort();
  const index = files.findIndex((f) => JSON.parse(fs.readFileSync(path.join(LEVELS, f), "utf8")).hearts);
  assert.ok(index >= 0, "no level of the set gives hearts");
  const level = JSON.parse(fs.readFileSync(path.join(LEVELS, files[index]), "utf8"));
  return { total: index + 1, hearts: level.hearts, blocked: level.cubes.filter((c) => c.blockers?.length).map((c) => c.id) };
}

run("browser hard level", async (browser) => {
  const { server, url } = await serveSite(siteFolder());
  const errors = [];
  try {
    const hard = firstHardLevel();
    const context = await browser.newContext(PHONE);
    // The saved level count, as the page's preferences keep it, before the game reads it.
    await context.addInitScript((total) => {
      if (!sessionStorage.getItem("hard-test")) {
        sessionStorage.setItem("hard-test", "1");
        localStorage.setItem("zorel-cubes/prefs/Level_Totalint", `i${total}`);
      }
    }, hard.total);
    const page = await context.newPage();
    watchErrors(page, errors);
    await load(page, url);
    const level = `Levels/Level ${hard.total}`;
    assert.ok(await pointOf(page, "//HardMark"), "the pre-game panel does not say it is a hard level");
    assert.equal(await textOf(page, "//HeartsLabel"), String(hard.hearts));

    await tap(page, "//TapToStart");
    await until(page, "the start button to go", () => window.zorel.pointOf("//TapToStart") === null);
    // Taps on cubes that wait on others: each that bumps costs a heart, until none is left.
    let hearts = hard.hearts;
    for (let round = 0; round < 40 && hearts > 0; ++round) {
      const id = hard.blocked[round % hard.blocked.length];
      if (!(await pointOf(page, `${level}/Cube ${id}`))) continue;
      await tap(page, `${level}/Cube ${id}`);
      await page.waitForTimeout(700);
      const left = Number(await textOf(page, "//HeartsLabel"));
      assert.ok(left === hearts || left === hearts - 1, `a tap took ${hearts - left} hearts`);
      hearts = left;
    }
    assert.equal(hearts, 0, "the taps never used up the hearts");
    await until(page, "the Lose panel", () => window.zorel.pointOf("//RetryButton") !== null, undefined, 10000);
    assert.equal(await textOf(page, "Canvas/LosePanel/Card/Title"), "Out of hearts");
    assert.equal(await pointOf(page, "//KeepGoingButton"), null, "Keep going shows without the gold");
    assert.equal(await textOf(page, "//LevelLabel"), `Level ${String(hard.total).padStart(2, "0")}`);

    await page.waitForTimeout(1200);
    await tap(page, "//RetryButton");
    await until(page, "the level again", () => window.zorel.pointOf("//TapToStart") !== null, undefined, 10000);
    assert.equal(await pointOf(page, "//RetryButton"), null);
    assert.equal(await textOf(page, "//HeartsLabel"), String(hard.hearts));
    assert.equal(await page.evaluate(() => localStorage.getItem("zorel-cubes/prefs/Level_Totalint")), `i${hard.total}`,
      "a loss moved the level count");
    assert.deepEqual(errors, []);
  } finally {
    server.close();
  }
});
