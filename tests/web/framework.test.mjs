// The framework in the browser build, through the page's seam (window.zorel.framework): the save cipher
// gives the openssl command line's answers; a value saved through the typed store's object path and a
// file written in XML read back after a reload; the spreadsheet connector fills its column table from a
// loopback server and reports a server's error status, an answer over the size cap and a refused
// connection as the desktop does; sound holds while the page is hidden or its window is in the background.
//   node tests/web/framework.test.mjs [SITE_FOLDER]      (default build/web/site)
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import http from "node:http";
import { PHONE, framework, load, run, serveSite, siteFolder, until, watchErrors } from "./browser.mjs";

// What `openssl enc` makes of the text under the key and vector the password's ASCII form gives: its MD5
// as the two-key Triple DES key, the digest's first 8 bytes as the vector.
function openssl(asciiPassword, text) {
  const md5 = execFileSync("openssl", ["dgst", "-md5", "-r"], { input: asciiPassword }).toString().slice(0, 32);
  return execFileSync("openssl", ["enc", "-des-ede-cbc", "-K", md5, "-iv", md5.slice(0, 16), "-base64", "-A"], { input: text })
    .toString().trim();
}

async function cipher(page) {
  const cases = [
    ["secret", "secret", "Hello, World!"],
    ["secret", "secret", ""],
    ["secret", "secret", "12345678"], // exactly one block: a whole padding block follows
    ["Zörel#Küb3s", "Z?rel#K?b3s", "<int>42</int>"],
    ["", "", "no password at all"],
    ["p\u{1F600}w", "p?w", "a character beyond 16 bits counts as one ?"],
    ["k", "k", "Grüße, 世界 — UTF-8 text of several bytes per character"],
    ["long password of many characters", "long password of many characters", "x".repeat(1000)],
  ];
  for (const [password, ascii, text] of cases) {
    const expected = openssl(ascii, text);
    assert.equal(await framework(page, { op: "encryptString", password, text }), expected, `'${password}', '${text.slice(0, 30)}'`);
    assert.equal(await framework(page, { op: "decryptString", password, base64: expected }), text);
  }
  // White space inside is skipped; a partial block or another password's padding decrypts to nothing.
  const spaced = openssl("pw", "spaced");
  assert.equal(await framework(page, { op: "decryptString", password: "pw", base64: `${spaced.slice(0, 4)} \n${spaced.slice(4)}` }), "spaced");
  assert.equal(await framework(page, { op: "decryptString", password: "pw", base64: "QUJD" }), "");
  const other = await framework(page, { op: "decryptString", password: "wrong", base64: openssl("right", "a text long enough for several blocks") });
  assert.notEqual(other, "a text long enough for several blocks");
  for (const bad of ["not base64!", "QUJDQQ", "Q===", "QQ=", "Q=Q="])
    await assert.rejects(framework(page, { op: "decryptString", password: "pw", base64: bad }), /not a valid Base64 text/, bad);
}

// The IndexedDB store behind the page's persistent folder holds the file: written back, a reload finds it.
function stored(name) {
  return new Promise((resolve) => {
    const folder = "/home/web_user/.local/share/zorel-cubes";
    const open = indexedDB.open(folder);
    open.onerror = () => resolve(false);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains("FILE_DATA")) return resolve(false);
      const get = db.transaction("FILE_DATA").objectStore("FILE_DATA").get(`${folder}/${name}`);
      get.onsuccess = () => resolve(get.result !== undefined);
      get.onerror = () => resolve(false);
    };
  });
}

async function savesAcrossReload(page, url) {
  const record = { Name: "Zörel", Gold: 1500, Items: ["hammer", "key"] };
  assert.equal(await framework(page, { op: "loadObject", key: "hero" }), null);
  assert.equal(await framework(page, { op: "readXmlFile", path: "hero.xml" }), null);
  await framework(page, { op: "saveObject", key: "hero", value: record });
  await framework(page, { op: "writeXmlFile", path: "hero.xml", value: { ...record, Gold: 7 } });
  await until(page, "the XML file to be stored", stored, "hero.xml");
  await load(page, url);
  assert.deepEqual(await framework(page, { op: "loadObject", key: "hero" }), record);
  const file = await framework(page, { op: "readXmlFile", path: "hero.xml" });
  assert.deepEqual(file.value, { ...record, Gold: 7 });
  assert.match(file.text, /^<\?xml[^>]*\?><SeamRecord><Name>Zörel<\/Name><Gold>7<\/Gold>/);
  // A second write replaces the file whole; no file of the write is left beside it.
  await framework(page, { op: "writeXmlFile", path: "hero.xml", value: { ...record, Gold: 8 } });
  assert.equal((await framework(page, { op: "readXmlFile", path: "hero.xml" })).value.Gold, 8);
}

// A spreadsheet service of its own: one page of values, anything else not found.
async function sheetServer() {
  const PAGE = { range: "Items!A1:B3", majorDimension: "ROWS", values: [["Name", "Gold"], ["hammer", "5"], ["key", "12"]] };
  const server = http.createServer((req, res) => {
    const headers = { "Content-Type": "application/json", "Access-Control-Allow-Origin": "*" };
    if (req.url === "/v4/spreadsheets/book/values/Items?key=") res.writeHead(200, headers).end(JSON.stringify(PAGE));
    // Past the client's 16 MiB cap on an answer body.
    else if (req.url === "/v4/spreadsheets/book/values/Huge?key=") res.writeHead(200, headers).end(" ".repeat(17 << 20));
    else res.writeHead(404, headers).end('{"error":{"code":404}}');
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return server;
}

// Probes run in the page: whether the connector has logged its connection error `n` times.
const connectionErrors = (n) => window.zorelLogs.filter((l) => l === "[error] ZOREL: Sheet Load : Connection Error").length === n;

async function spreadsheet(page) {
  const server = await sheetServer();
  const baseAddress = `http://127.0.0.1:${server.address().port}`;
  try {
    await framework(page, { op: "loadSheet", baseAddress, link: "book", page: "Items" });
    const columns = await until(page, "the column table", () => {
      const c = window.zorel.framework({ op: "sheetColumns" });
      return Object.keys(c).length ? c : null;
    });
    assert.deepEqual(columns, { Name: ["hammer", "key"], Gold: ["5", "12"] });
    assert.ok(await page.evaluate(() => window.zorelLogs.includes("[info] ZOREL: Sheet Load : Connection Success")));
    await framework(page, { op: "loadSheet", baseAddress, link: "book", page: "Nothing" });
    await until(page, "the protocol error", () => window.zorelLogs.includes("[error] ZOREL: Sheet Load : Protocol Error"));
    await framework(page, { op: "loadSheet", baseAddress, link: "book", page: "Huge" });
    await until(page, "the answer over the cap to fail", connectionErrors, 1, 20000);
  } finally {
    server.close();
  }
  // Nothing listens there any more.
  await framework(page, { op: "loadSheet", baseAddress, link: "book", page: "Items" });
  await until(page, "the connection error", connectionErrors, 2);
  // The table keeps what the last good answer gave.
  assert.deepEqual(await framework(page, { op: "sheetColumns" }), { Name: ["hammer", "key"], Gold: ["5", "12"] });
}

// Web Audio's sources, counted while they sound: started and neither stopped nor played out.
const COUNT_SOUNDS = () => {
  window.sounding = new Set();
  window.zorelLogs = [];
  const log = console.log, error = console.error;
  console.log = (...a) => { window.zorelLogs.push(a.join(" ")); log.apply(console, a); };
  console.error = (...a) => { window.zorelLogs.push(a.join(" ")); error.apply(console, a); };
  const start = AudioBufferSourceNode.prototype.start, stop = AudioBufferSourceNode.prototype.stop;
  AudioBufferSourceNode.prototype.start = function (...args) {
    window.sounding.add(this);
    this.addEventListener("ended", () => window.sounding.delete(this));
    return start.apply(this, args);
  };
  AudioBufferSourceNode.prototype.stop = function (...args) {
    window.sounding.delete(this);
    return stop.apply(this, args);
  };
};

async function soundHolds(page) {
  // One task from start to end: nothing can play out in between.
  const counts = await page.evaluate(() => {
    let hidden = false;
    Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (hidden ? "hidden" : "visible") });
    const show = (h) => { hidden = h; document.dispatchEvent(new Event("visibilitychange")); };
    const seen = [];
    window.zorel.framework({ op: "playSound", clip: "sounds/win.wav" });
    seen.push(window.sounding.size);
    show(true);
    seen.push(window.sounding.size);
    show(false);
    seen.push(window.sounding.size);
    window.dispatchEvent(new FocusEvent("blur"));
    seen.push(window.sounding.size);
    window.dispatchEvent(new FocusEvent("focus"));
    seen.push(window.sounding.size);
    return seen;
  });
  const [playing, hidden, shown, blurred, focused] = counts;
  assert.ok(playing > 0, `no sound started (${counts})`);
  assert.deepEqual([hidden, blurred], [0, 0], `sound while away (${counts})`);
  assert.ok(shown > 0 && focused > 0, `no sound after coming back (${counts})`);
}

// IndexedDB's open stubbed to never answer (as a stuck browser storage does): the page starts on its
// time limit, says once that saves will not last, and the game's file writes go on in memory.
async function storageNeverAnswers(browser, url) {
  const context = await browser.newContext(PHONE);
  await context.addInitScript(() => {
    indexedDB.open = () => ({});
  });
  const page = await context.newPage();
  const errors = [], warnings = [];
  watchErrors(page, errors);
  page.on("console", (m) => {
    if (/saves will not last/.test(m.text())) warnings.push(m.text());
  });
  try {
    await page.goto(url);
    const started = await Promise.race([
      page.evaluate(() => window.zorel.ready.then(() => true)),
      new Promise((resolve) => setTimeout(() => resolve(false), 15000)),
    ]);
    assert.ok(started, "the page did not start within 15 s");
    assert.match(await page.locator("#notice").textContent(), /saves will not last/);
    assert.ok(await page.locator("#notice").isVisible(), "the notice is not shown");
    const record = { Name: "Ada", Gold: 7, Items: ["key"] };
    await framework(page, { op: "writeXmlFile", path: "hero.xml", value: record });
    assert.deepEqual((await framework(page, { op: "readXmlFile", path: "hero.xml" })).value, record);
    await page.waitForTimeout(500);
    assert.equal(warnings.length, 1, `said ${warnings.length} times: ${warnings}`);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
}

run("browser framework", async (browser) => {
  const { server, url } = await serveSite(siteFolder());
  const errors = [];
  try {
    const context = await browser.newContext(PHONE);
    await context.addInitScript(COUNT_SOUNDS);
    const page = await context.newPage();
    watchErrors(page, errors);
    await load(page, url);
    await cipher(page);
    await savesAcrossReload(page, url);
    await spreadsheet(page);
    await soundHolds(page);
    await storageNeverAnswers(browser, url);
    // The connector's error lines are what the spreadsheet part asked for, and the browser's own notes of
    // the failed requests.
    assert.deepEqual(errors.filter((e) => !/^\[error\] ZOREL: Sheet Load : |Failed to load resource/.test(e)), []);
  } finally {
    server.close();
  }
});
