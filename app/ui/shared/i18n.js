// The language and the look that both pages share, and the lookup of every text that they show.
//
// The tables `I18N` and `I18N_LINUX` are globals, written by app/i18n/strings.mjs into the script that
// each document loads before its own. The choice of language and theme lives in web storage: the main
// window writes it and the panel follows.

/** The languages in the order of the selector: the code, and the name as its speakers write it. */
export const LANGS = [
  ["en", "English"],
  ["fa", "فارسی"],
  ["ar", "العربية"],
  ["ur", "اردو"],
  ["tr", "Türkçe"],
  ["zh", "简体中文"],
  ["id", "Indonesia"],
];

/** The languages written right to left. */
export const RTL = ["fa", "ar", "ur"];

const FALLBACK = "en";
const OWN_DIGITS = ["fa", "ar"];
const PLACEHOLDER = /%(?:(\d)\$s|s|%)/g;

let current = FALLBACK;

/** The code of the language in use. */
export function language() {
  return current;
}

/** The locale of dates, times and numbers. Always pass it: the system's own may be "C". */
export function loc() {
  return current === "zh" ? "zh-CN" : current;
}

function own(record, key) {
  return record && Object.hasOwn(record, key) ? record[key] : undefined;
}

function textIn(code, key) {
  const overlay = globalThis.kavex?.platform === "linux" ? own(globalThis.I18N_LINUX, code) : undefined;
  return own(overlay, key) || own(own(globalThis.I18N, code), key);
}

/**
 * The text of `key` in the current language, else in English, else the key itself.
 *
 * "%1$s" takes the value of that position, "%s" the next value in turn, and "%%" is a percent sign. A
 * placeholder without a value stays, so that the shell can fill it later. All are filled in one pass:
 * whatever a value holds is shown as it is.
 */
export function T(key, ...values) {
  const text = textIn(current, key) || textIn(FALLBACK, key) || key;
  let turn = 0;
  return text.replace(PLACEHOLDER, (placeholder, position) => {
    if (placeholder === "%%") return "%";
    return String(values[position ? position - 1 : turn++] ?? placeholder);
  });
}

/** The language to start in: the stored one, else the web view's, else English. */
export function preferredLanguage() {
  const code = localStorage.getItem("lang") || (navigator.language || FALLBACK).slice(0, 2);
  return own(globalThis.I18N, code) ? code : FALLBACK;
}

/** Makes `code` this page's language and turns the document in its direction. Stores nothing. */
export function applyLanguage(code) {
  current = code;
  document.documentElement.lang = code;
  document.documentElement.dir = RTL.includes(code) ? "rtl" : "ltr";
}

/** Applies `code` and stores it for the other page and the next run. For the main window only. */
export function storeLanguage(code) {
  localStorage.setItem("lang", code);
  applyLanguage(code);
}

/** The stored look: "auto", "light" or "dark". */
export function theme() {
  return localStorage.getItem("theme") || "auto";
}

/** Shows the stored look. Without the attribute the style sheet follows the system. */
export function applyTheme() {
  const chosen = theme();
  if (chosen === "auto") document.documentElement.removeAttribute("data-theme");
  else document.documentElement.setAttribute("data-theme", chosen);
}

/** Stores a look and shows it. For the main window only. */
export function storeTheme(chosen) {
  localStorage.setItem("theme", chosen);
  applyTheme();
}

const numberFormats = new Map();

/** A number in the language's own digits for Persian and Arabic, in plain digits otherwise. */
export function numFmt(number) {
  if (!OWN_DIGITS.includes(current)) return String(number);
  if (!numberFormats.has(current)) numberFormats.set(current, new Intl.NumberFormat(loc()));
  return numberFormats.get(current).format(number);
}

/** A percentage in the form of `numFmt`, with the percent sign that goes with its digits. */
export function pctStr(number) {
  return numFmt(number) + (OWN_DIGITS.includes(current) ? "٪" : "%");
}
