// Builds the eight plain assets of the two pages: node build.mjs OUT_DIR

import { execFileSync } from "node:child_process";
import { copyFileSync, mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

import { tableScript } from "../i18n/strings.mjs";

const BUNDLED = {
  "app.js": "window/main.js",
  "style.css": "window/style.css",
  "panel.js": "panel/main.js",
  "panel.css": "panel/panel.css",
};
const COPIED = {
  "index.html": "window/index.html",
  "panel.html": "panel/panel.html",
  "icon.png": "icon.png",
};

const source = (path) => fileURLToPath(new URL(path, import.meta.url));

function bundle(entry, target) {
  const options = ["--bundle", "--minify", "--charset=utf8", "--log-level=warning"];
  execFileSync("esbuild", [entry, ...options, `--outfile=${target}`], { stdio: "inherit" });
}

const out = process.argv[2];
if (!out) {
  console.error("usage: node build.mjs OUT_DIR");
  process.exit(2);
}

mkdirSync(out, { recursive: true });
writeFileSync(join(out, "i18n.js"), tableScript());
for (const [name, entry] of Object.entries(BUNDLED)) bundle(source(entry), join(out, name));
for (const [name, file] of Object.entries(COPIED)) copyFileSync(source(file), join(out, name));
