// Transfers and the phone's own files: from the views "files" and "browse" to words and cards.

import assert from "node:assert/strict";
import { test } from "node:test";
import { runInThisContext } from "node:vm";

import { tableScript } from "../../i18n/strings.mjs";
import { filesCard } from "../panel/views/files-card.js";
import { api } from "../shared/bridge.js";
import { fmtDuration } from "../shared/duration.js";
import { fileErr, fmtBytes } from "../shared/files.js";
import { T } from "../shared/i18n.js";
import { fileCard, offerCard, progressLine } from "../window/files/cards.js";
import { boxBelow, noteAbove } from "../window/files/list-notes.js";
import { Picks } from "../window/files/picks.js";

runInThisContext(tableScript());

const words = (markup) =>
  String(markup ?? "")
    .replace(/(<[^>]*>\s*)+/g, " ")
    .replaceAll("&#39;", "'")
    .trim();

function transfer(changes) {
  const names = Array.from({ length: 50 }, (_, i) => ({ n: `${i}.jpg`, s: 1000 }));
  const figures = { percent: 42, done: 2, count: 120, rate: 1.4e6, eta: 40, gone: 0 };
  return { stage: "moving", busy: true, recv: true, offer: null, names, saved: [], ...figures, ...changes };
}

test("sizes take their unit before they are rounded", () => {
  const cases = [
    [0, "0 B"],
    [999.7, "999 B"],
    [1500, "2 KB"],
    [999_500, "1000 KB"],
    [1_250_000, "1.3 MB"],
    [99_950_000, "100.0 MB"],
    [100_500_000, "101 MB"],
    [12_345_678_901, "12.3 GB"],
  ];
  for (const [bytes, text] of cases) assert.equal(fmtBytes(bytes), text);
});

test("a duration grows a field for hours", () => {
  assert.deepEqual(
    [fmtDuration(65), fmtDuration(65, 2), fmtDuration(3599), fmtDuration(3725, 2), fmtDuration(36061)],
    ["1:05", "01:05", "59:59", "1:02:05", "10:01:01"],
  );
});

test("the progress line tells the time left when there is some, and nothing while paused", () => {
  const cases = [
    [{ eta: 89 }, "2 of 120 files · 1.4 MB/s · 89 s left"],
    [{ eta: 90 }, "2 of 120 files · 1.4 MB/s · 2 min left"],
    [{ eta: 0, rate: 0 }, "2 of 120 files · 0 B/s"],
    [{ stage: "paused" }, ""],
  ];
  for (const [changes, line] of cases) assert.equal(progressLine(transfer(changes)), line);
});

test("a failure has other words for picked items, and any unknown code has some", () => {
  const cases = [
    ["missing", true, "w_b_e_gone"],
    ["missing", false, "w_f_e_gone"],
    ["own_hotspot", true, "w_f_e_net"],
    ["constructor", true, "w_f_e_other"],
    [null, false, "w_f_e_other"],
  ];
  for (const [code, pick, key] of cases) assert.equal(fileErr(code, pick), T(key));
});

test("both pages count the unlisted files from the whole transfer, not from the cut list of names", () => {
  assert.match(words(fileCard(transfer())), /3\.jpg 1 KB \+116 /);
  assert.match(words(filesCard(transfer())), /0\.jpg \+119 /);
  assert.doesNotMatch(words(fileCard(transfer({ names: [] }))), /\+/);
});

test("an offer waits for the running transfer; afterwards it takes the panel's one card", () => {
  const offer = { count: 3, size: 2000 };
  const [running, ended] = [transfer({ offer }), transfer({ offer, stage: "done", busy: false })];
  assert.equal(offerCard(running), null);
  assert.match(words(filesCard(running)), /^Receiving files · 42%/);
  assert.match(words(offerCard(ended)), /3 files · 2 KB/);
  assert.match(words(filesCard(ended)), /3 files · 2 KB/);
});

test("only received files can be shown in their folder", () => {
  const done = transfer({ stage: "done", busy: false, done: 0, count: 3, names: [], saved: ["a"] });
  assert.equal(
    words(fileCard({ ...done, gone: 2 })),
    "Done 3 files received. No longer on the phone: 2. Show in folder Close",
  );
  for (const card of [fileCard, filesCard]) {
    assert.equal(words(card({ ...done, recv: false })), "Done 3 files sent to your phone. Close");
  }
});

test("a list says one thing about its state, above its entries or in their place", () => {
  const cases = [
    ["photo", { n: 9, loaded: true }, false, /^Click the ones/, /^$/],
    ["photo", { n: 9, partial: true }, false, /“Files”, then “Choose More”/, /^$/],
    ["photo", { n: 9, err: "no_answer" }, false, /could not link up/, /^$/],
    ["photo", { n: 0, err: "no_answer" }, false, /^$/, /could not link up.* Try again$/],
    ["photo", { n: 0, closed: true, err: "perm" }, false, /^$/, /^Allow it on the phone/],
    ["video", { n: 0, loading: true }, true, /^$/, /^A call is on the phone/],
    ["file", { n: 0, loaded: true }, false, /“Files”, then “Send Files”/, /^Nothing here$/],
  ];
  for (const [kind, list, heldByCall, above, below] of cases) {
    assert.match(noteAbove(kind, list), above);
    assert.match(words(boxBelow(kind, list, heldByCall)), below);
  }
});

test("picks keep their order whatever their ids are, and stop at 500", () => {
  const picks = new Picks();
  for (const id of ["9", "__proto__", "1", "gone", "gone"]) picks.toggle({ id, s: 10 });
  assert.deepEqual([picks.ids, picks.bytes], [["9", "__proto__", "1"], 30]);
  for (let i = 0; i < 600; i++) picks.add({ id: `i:${i}`, s: 1 });
  assert.deepEqual([picks.count, picks.ids.at(-1)], [500, "i:496"]);
});

test("an item's id cannot steer its thumbnail's address", () => {
  assert.equal(api.thumb("i:12"), "kavex-thumb://localhost/i-12");
  assert.equal(api.thumb('i:../1?"'), "kavex-thumb://localhost/i-..%2F1%3F%22");
});
