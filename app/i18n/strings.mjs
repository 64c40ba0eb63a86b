// Turns the translation source into the script that both pages load before their own.
//
// Each language is one file, CODE.json, with two sections. "texts" holds every key. "linux" holds the few
// keys whose text would be false on a Linux desktop (a Keychain, a Dock), and is laid over "texts" there.

import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

const SOURCE_FOLDER = fileURLToPath(new URL(".", import.meta.url));
const PAGES_FOLDER = fileURLToPath(new URL("../ui", import.meta.url));

/** Literals that can only be keys, wherever they stand: the pages keep many in tables. */
const KEY_BY_PREFIX = /"((?:w|p|tab|err|fail|status|gate)_[a-z0-9_]*[a-z0-9])"/g;
const FIRST_ARGUMENT_OF_T = /\bT\(([^,()]*)/g;
/** A literal that is the whole argument or a branch of `?:`, not one that is compared or joined. */
const KEY_AS_ARGUMENT = /(?:^|[?:])\s*"([a-z0-9_]+)"\s*(?=$|:)/g;

/** The source of every language: code → { texts, linux }. */
export function readLanguages(folder = SOURCE_FOLDER) {
  const files = readdirSync(folder).filter((name) => /^[a-z]{2}\.json$/.test(name));
  const read = (name) => JSON.parse(readFileSync(join(folder, name), "utf8"));
  return Object.fromEntries(files.sort().map((name) => [name.slice(0, 2), read(name)]));
}

/** The keys that a script names literally. Keys put together at run time cannot be seen. */
export function keysUsedIn(script) {
  const captures = (text, pattern) => Array.from(text.matchAll(pattern), (match) => match[1]);
  const passed = captures(script, FIRST_ARGUMENT_OF_T).flatMap((text) => captures(text, KEY_AS_ARGUMENT));
  return new Set([...passed, ...captures(script, KEY_BY_PREFIX)]);
}

function keysUsedByPages() {
  const scripts = readdirSync(PAGES_FOLDER, { recursive: true }).filter((path) => path.endsWith(".js"));
  return keysUsedIn(scripts.map((path) => readFileSync(join(PAGES_FOLDER, path), "utf8")).join("\n"));
}

/** The placeholders of a text that take a value, in an order that does not depend on the language. */
function placeholdersOf(text) {
  const found = text.match(/%%|%\d\$s|%s/g) ?? [];
  return found
    .filter((placeholder) => placeholder !== "%%")
    .sort()
    .join(" ");
}

function sectionProblems(place, section, keys, english) {
  const problems = Object.keys(section)
    .filter((key) => !keys.includes(key))
    .map((key) => `${place}: "${key}" is not in the English source`);
  for (const key of keys) {
    const text = section[key];
    if (typeof text !== "string" || !text.trim()) {
      problems.push(`${place}: "${key}" is missing or empty`);
    } else if (!Object.hasOwn(english, key)) {
      problems.push(`${place}: "${key}" replaces no text`);
    } else if (placeholdersOf(text) !== placeholdersOf(String(english[key]))) {
      problems.push(`${place}: the placeholders of "${key}" differ from the English text`);
    }
  }
  return problems;
}

/** Everything that is wrong with the source, one line each. English is the measure. */
export function problemsOf(languages, usedKeys) {
  const { en } = languages;
  const untranslated = Object.entries(languages).flatMap(([code, source]) =>
    ["texts", "linux"].flatMap((name) =>
      sectionProblems(`${code}.json, ${name}`, source[name] ?? {}, Object.keys(en[name]), en.texts),
    ),
  );
  const unknown = [...usedKeys].filter((key) => !Object.hasOwn(en.texts, key));
  return [...untranslated, ...unknown.map((key) => `a page uses "${key}", which en.json lacks`)];
}

/** The text of the pages' i18n.js. Throws, naming every problem, when the source is not sound. */
export function tableScript(languages = readLanguages(), usedKeys = keysUsedByPages()) {
  const problems = problemsOf(languages, usedKeys);
  if (problems.length > 0) throw new Error(`the translations are not complete:\n${problems.join("\n")}`);
  const table = (name) =>
    JSON.stringify(Object.fromEntries(Object.keys(languages).map((code) => [code, languages[code][name]])));
  return `globalThis.I18N = ${table("texts")};\nglobalThis.I18N_LINUX = ${table("linux")};\n`;
}
