// From views to words and rows: mark-up, dates, calls, texts and the state of the link.

import assert from "node:assert/strict";
import { test } from "node:test";
import { runInThisContext } from "node:vm";

import { tableScript } from "../../i18n/strings.mjs";
import { logFileName } from "../shared/bridge.js";
import { failureText } from "../shared/calls.js";
import { ContactBook } from "../shared/contacts.js";
import { dayLabel, timeOf, when } from "../shared/dates.js";
import { html } from "../shared/html.js";
import { T } from "../shared/i18n.js";
import { lanProblemText, pathText, receiveLink } from "../shared/link.js";
import { visiblePart } from "../window/long-list.js";
import { micNoticeKey } from "../window/microphone.js";
import { callState } from "../window/screens/call.js";
import { callRows } from "../window/screens/calls.js";
import { joins } from "../window/screens/chat.js";
import { deletionScope } from "../window/screens/deletion.js";
import { historyOf } from "../window/screens/profile.js";
import { qrSvg } from "../window/screens/qr-sheet.js";

process.env.TZ = "Europe/Berlin";
runInThisContext(tableScript());

const at = (time) => new Date(time).getTime();

test("a template escapes every value but mark-up, in text and in attributes", () => {
  const hostile = `"><i a='&`;
  const safe = "&quot;&gt;&lt;i a=&#39;&amp;";
  const markup = html`<p title="${hostile}" aria-busy="${false}">${[hostile, html`<br />`, false, 0]}</p>`;
  assert.equal(String(markup), `<p title="${safe}" aria-busy="false">${safe}<br />0</p>`);
  assert.equal(String(html`${{ text: "<b>", toString: () => "<b>" }}`), "&lt;b&gt;");
});

test("days are counted by the calendar, also across a change of the clocks", () => {
  const now = at("2026-03-30T00:10");
  const labels = [
    ["2026-03-30T00:00", "Today"],
    ["2026-03-29T00:00", "Yesterday"],
    ["2026-03-24T00:00", "Tuesday"],
    ["2026-03-23T23:59", "March 23"],
    ["2026-03-31T09:00", "March 31"],
    ["2025-12-31T09:00", "December 31, 2025"],
  ];
  for (const [time, label] of labels) assert.equal(dayLabel(at(time), now), label);
  assert.equal(when(at("2026-03-28T23:59"), now), "Mar 28");
  assert.equal(logFileName(new Date(now)), "Kavex-log-2026-03-29-22-10-00");
  assert.deepEqual([timeOf(2 ** 63), dayLabel(2 ** 63), when(2 ** 63)], ["", "", ""]);
});

test("like calls of one day fold into a row, after the filter and the search", () => {
  const call = (num, type, time) => ({ num, type, missed: type === 3, ts: at(`2026-05-${time}`) });
  const calls = [
    call("+12125550123", 3, "02T12:00"),
    call("2125550123", 3, "02T11:00"),
    call("2125550123", 1, "02T10:00"),
    call("2125550123", 3, "02T09:00"),
    call("2125550123", 3, "01T23:00"),
    call("", 3, "01T22:00"),
    call("", 3, "01T21:00"),
  ];
  const book = new ContactBook([{ id: "1", n: "Ann", p: [["212 555 0123", ""]], ph: null }]);
  const counts = (query, missedOnly) => callRows(calls, book, query, missedOnly).map(({ count }) => count);
  assert.deepEqual(counts("", false), [2, 1, 1, 1, 1, 1]);
  assert.deepEqual(counts("", true), [3, 1, 1, 1]);
  assert.deepEqual(counts("aN", true), [3, 1]);
  assert.deepEqual(counts("555 01", true), [3, 1]);
  assert.deepEqual(counts("x555", false), []);
});

test("a history holds the calls of all of a contact's numbers, and withheld ones are nobody's", () => {
  const calls = [{ num: "+12125550123" }, { num: "" }, { num: "112" }];
  const history = (number, p) => historyOf(calls, number, p && { p }).map(({ num }) => num);
  assert.deepEqual(history("112", [["112"], ["212 555 0123"]]), ["+12125550123", "112"]);
  assert.deepEqual(history("", null), [""]);
  assert.deepEqual(history("", []), []);
});

test("the state line tells how far a call has got", () => {
  const now = 10_000_000;
  const cases = [
    [{ state: "dialing", outgoing: true, far_ringing: true }, "ringing…"],
    [{ state: "connecting", outgoing: true }, "calling…"],
    [{ state: "connecting", answered_at: now - 2000 }, "Connecting…"],
    [{ state: "active", answered_at: now - 2000, away: true }, "Connecting…"],
    [{ state: "active", answered_at: now - 4_505_999 }, "75:05"],
    [{ state: "active", answered_at: now + 5000 }, "00:00"],
    [{ state: "ended", answered_at: now - 2000, away: true }, "Call Ended"],
  ];
  for (const [call, text] of cases) assert.equal(callState(call, now), text);
  assert.equal(failureText("constructor"), T("fail_other"));
});

test("a failed microphone is explained by its likeliest cause, and silence only when it is news", () => {
  const granted = { mic: "granted", mic_input: true };
  const cases = [
    [{ why: "silent", granted: true }, { inCall: false, native: granted }, null],
    [{ why: "silent" }, { inCall: true, before: "unknown", native: granted }, null],
    [{ why: "silent" }, { inCall: true, before: "granted", native: granted }, "w_mic_input_mac"],
    [{ why: "no microphone", granted: true }, { native: granted }, "w_mic_missing_mac"],
    [{ why: "busy" }, { native: { mic: "denied", mic_input: false } }, "w_mic_blocked_mac"],
    [{ why: "busy" }, { native: { mic: "unknown", mic_input: false } }, "w_mic_missing_mac"],
  ];
  for (const [event, situation, key] of cases) assert.equal(micNoticeKey(event, situation), key);
});

test("a deletion reaches as far as the phone allows, and no further than here for a failed text", () => {
  const cases = [
    [true, true, false, { sim: true, here: false, text: "delete_text_both" }],
    [true, false, false, { sim: true, here: false, text: "delete_text_android" }],
    [false, true, false, { sim: false, here: false, text: "delete_text_everywhere" }],
    [false, false, false, { sim: false, here: true, text: "w_del_here" }],
    [true, true, true, { sim: false, here: true, text: "w_del_here" }],
  ];
  for (const [sms_deletes, sms_shared, failed, expected] of cases) {
    const { sim, here, text } = deletionScope({ sms_deletes, sms_shared }, failed);
    assert.deepEqual({ sim, here, text }, expected);
  }
});

test("bubbles join within a minute, but not across a change of sender or of day", () => {
  const text = (time, incoming = true) => ({ date: at(`2026-05-${time}`), incoming });
  const first = text("01T23:58:30");
  const next = [text("01T23:59:29"), text("01T23:59:30"), text("01T23:58:31", false), undefined];
  assert.deepEqual(
    next.map((other) => joins(first, other)),
    [true, false, false, false],
  );
  assert.equal(joins(text("01T23:59:50"), text("02T00:00:10")), false);
});

test("whatever the phone reports about itself is given a known shape", () => {
  const bridge = { model: {}, name: "P", battery: "<b>", chg: 1, sims: [null, { slot: "0" }, { slot: 1 }] };
  assert.deepEqual(receiveLink({ bridge }).bridge, {
    model: "",
    name: "P",
    battery: null,
    charging: true,
    sims: [{ slot: 1, name: "", sig: null, ns: false }],
  });
  assert.deepEqual(receiveLink({ bridge: { sims: "two" } }).bridge.sims, []);
  assert.equal(receiveLink({ bridge: 7 }).bridge, null);
});

test("a refusal outranks a diagnosis, and networks are named only when both are known", () => {
  const apart = { kind: "different_network", phone_ssid: "Home", pc_ssid: "Café %s" };
  assert.match(lanProblemText({ lan_diag: apart }), /“Home” .* “Café %s”/);
  assert.equal(lanProblemText({ lan_diag: { ...apart, pc_ssid: null } }), T("w_lan_diff"));
  assert.match(lanProblemText({ lan_diag: apart, lan_refused: "unknown" }), /“Forget This Phone”/);
  assert.equal(lanProblemText({ lan_diag: { kind: "new" } }), "");
  const paths = [{ internet: true, lan: true }, { ble: true, carrying: true }, { carrying: true }, {}];
  assert.deepEqual(paths.map(pathText), [T("relay_connected"), T("w_bt_wifi"), T("w_wifi_alone"), "—"]);
});

test("a QR code gets its quiet border, and is drawn anew when only a later row differs", () => {
  assert.match(String(qrSvg(["10", "01"])), /viewBox="0 0 10 10".* d="M4 4h1v1h-1zM5 5h1v1h-1z"/);
  assert.match(String(qrSvg(["10", "10"])), / d="M4 4h1v1h-1zM4 5h1v1h-1z"/);
});

test("wherever a long list is scrolled to, the rows drawn cover the view and little more", () => {
  const sections = [3, 2000, 1, 40].map((length) => ({ title: () => "", items: Array(length) }));
  const height = visiblePart(sections, Infinity, Infinity).above;
  for (let from = 0; from < height - 800; from += 997) {
    const { shown } = visiblePart(sections, from, from + 800);
    const rows = shown.reduce((sum, { first, end }) => sum + end - first, 0);
    assert.ok(rows >= 10 && rows <= 14, `${rows} rows at ${from}`);
    const [{ top, first }, last] = [shown[0], shown.at(-1)];
    assert.ok(first === 0 || top + first * 66 <= from);
    assert.ok(last.end === last.section.items.length || last.top + last.end * 66 >= from + 800);
  }
});
