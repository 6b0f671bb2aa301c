// Writes the site's service worker (web/page/sw.js with its build and file digests filled in) into a
// built site folder: every file the page needs, by its SHA-256, and a build name made of them all, so a
// changed file makes a new worker and a new cache.
//   node web/service-worker.mjs SITE_FOLDER
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const TEMPLATE = path.join(path.dirname(fileURLToPath(import.meta.url)), "page", "sw.js");

/** The site-relative names the worker keeps: everything in the folder but the worker itself. */
function siteFiles(site, under = "") {
  const names = [];
  for (const entry of fs.readdirSync(path.join(site, under), { withFileTypes: true })) {
    const name = under ? `${under}/${entry.name}` : entry.name;
    if (entry.isDirectory()) names.push(...siteFiles(site, name));
    else if (name !== "sw.js") names.push(name);
  }
  return names.sort();
}

export function writeServiceWorker(site) {
  const files = {};
  for (const name of siteFiles(site))
    files[name] = crypto.createHash("sha256").update(fs.readFileSync(path.join(site, name))).digest("hex");
  const build = crypto.createHash("sha256").update(JSON.stringify(files)).digest("hex").slice(0, 16);
  const worker = fs.readFileSync(TEMPLATE, "utf8")
    .replace('"@BUILD@"', JSON.stringify(build))
    .replace("@FILES@", JSON.stringify(files, null, 2));
  fs.writeFileSync(path.join(site, "sw.js"), worker);
  return build;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  if (!process.argv[2]) {
    console.error("usage: node web/service-worker.mjs SITE_FOLDER");
    process.exit(2);
  }
  writeServiceWorker(process.argv[2]);
}
