// The translation source, its generator, and the lookup that the pages use.

import assert from "node:assert/strict";
import { test } from "node:test";
import { runInThisContext } from "node:vm";

import { keysUsedIn, problemsOf, readLanguages, tableScript } from "../../i18n/strings.mjs";
import { LANGS, T, applyLanguage, loc, numFmt, pctStr, preferredLanguage } from "../shared/i18n.js";

const languages = readLanguages();
runInThisContext(tableScript(languages));
globalThis.document = { documentElement: {} };

function speak(code, platform = "linux") {
  globalThis.kavex = { platform };
  applyLanguage(code);
}

test("every language of the selector has a source, and no other has", () => {
  assert.deepEqual(Object.keys(languages).sort(), LANGS.map(([code]) => code).sort());
});

test("the generator names each kind of fault, and refuses to write a table that has one", () => {
  const en = { texts: { hello: "Hello %1$s, %2$s", level: "%1$s%%" }, linux: { level: "%1$s" } };
  const sound = { texts: { hello: "%2$s %1$s", level: "%1$s٪" }, linux: { level: "%%%1$s" } };
  const withTexts = (texts) => ({ ...sound, texts: { ...sound.texts, ...texts } });
  const cases = [
    [withTexts({ hello: undefined }), [], /"hello" is missing or empty/],
    [withTexts({ hello: " " }), [], /"hello" is missing or empty/],
    [withTexts({ hello: "%1$s" }), [], /placeholders of "hello"/],
    [withTexts({ hello: "%s %s" }), [], /placeholders of "hello"/],
    [withTexts({ helo: "typo" }), [], /"helo" is not in the English source/],
    [{ ...sound, linux: {} }, [], /tr.json, linux: "level" is missing/],
    [{ ...sound, linux: { level: "none" } }, [], /linux: the placeholders of "level"/],
    [sound, ["hello", "w_new"], /a page uses "w_new"/],
  ];
  assert.deepEqual(problemsOf({ en, tr: sound }, ["hello"]), []);
  for (const [tr, used, fault] of cases) assert.throws(() => tableScript({ en, tr }, used), fault);
});

test("keys are found as arguments of T and in tables, and other literals are not taken for keys", () => {
  const script = `
    T("cancel"); T(kind === "file" ? "sent" : "sending", "value"); T("w_theme_" + name);
    const REASONS = new Map([["space", "w_f_e_space"]]); api.view("code_check"); SELECT("all");`;
  assert.deepEqual([...keysUsedIn(script)].sort(), ["cancel", "sending", "sent", "w_f_e_space"]);
});

test("placeholders are filled in one pass, and stay when there is no value", () => {
  speak("en");
  assert.equal(T("battery", 0), "Battery 0%");
  assert.equal(T("w_update_t", "2.0"), "Kavex 2.0 is out.");
  assert.equal(T("w_update_t"), "Kavex %s is out.");
  assert.equal(T("w_f_offer_d", 3, null), "3 files · %2$s");
  assert.equal(T("w_f_offer_d", "%2$s 100%% $& %s", "x"), "%2$s 100%% $& %s files · x");
  assert.equal(T("constructor"), "constructor");
});

test("each language writes its numbers, percent sign and direction", () => {
  const cases = [
    ["en", "en", "ltr", "1234", "80%", "Battery 50%"],
    ["fa", "fa", "rtl", "۱٬۲۳۴", "۸۰٪", "باتری 50٪"],
    ["ur", "ur", "rtl", "1234", "80%", "بیٹری 50%"],
    ["tr", "tr", "ltr", "1234", "80%", "Pil %50"],
    ["zh", "zh-CN", "ltr", "1234", "80%", "电量 50%"],
  ];
  for (const [code, ...expected] of cases) {
    speak(code);
    const { dir } = document.documentElement;
    assert.deepEqual([loc(), dir, numFmt(1234), pctStr(80), T("battery", 50)], expected);
  }
});

test("the first language is the stored one, else the web view's, else English", () => {
  const cases = [
    ["ar", "zh-TW", "ar"],
    [null, "zh-TW", "zh"],
    [null, "pt-BR", "en"],
    [null, "", "en"],
    ["de", "fa-IR", "en"],
  ];
  for (const [stored, reported, expected] of cases) {
    globalThis.localStorage = { getItem: () => stored };
    Object.defineProperty(globalThis, "navigator", { value: { language: reported }, configurable: true });
    assert.equal(preferredLanguage(), expected);
  }
});

test("on Linux no text names another system, except the phone's own button", () => {
  const foreign = /Mac|Keychain|Dock|⌘|AirDrop|Windows|System Settings|钥匙串|程序坞|Anahtar Zinciri/i;
  for (const [code] of LANGS) {
    speak(code);
    const naming = Object.keys(languages.en.texts).filter((key) => foreign.test(T(key)));
    assert.deepEqual(naming, ["w_pair_mac_btn", "w_pair_win_btn"], code);
    assert.equal(T("w_pair_mac_btn"), T("w_pair_win_btn"));
  }
  speak("en", "mac");
  assert.equal(T("w_pair_mac_btn"), "Add a Mac");
});
