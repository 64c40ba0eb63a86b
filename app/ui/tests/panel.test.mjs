// What the panel decides by itself: whom Return calls, what is recent, and what its header says.

import assert from "node:assert/strict";
import { test } from "node:test";
import { runInThisContext } from "node:vm";

import { tableScript } from "../../i18n/strings.mjs";
import { disconnectReasons, isConnected } from "../panel/reach.js";
import { dialTarget } from "../panel/views/dial.js";
import { connectedHeader } from "../panel/views/header.js";
import { recentItems } from "../panel/views/recents.js";
import { ContactBook } from "../shared/contacts.js";
import { T } from "../shared/i18n.js";
import { receiveLink } from "../shared/link.js";

runInThisContext(tableScript());

const header = (bridge) => String(connectedHeader(receiveLink({ gate: true, path: {}, bridge })));

test("Return calls the highlighted suggestion, else a typed number, else the only suggestion", () => {
  const contact = (n, ...numbers) => ({ n, p: numbers.map((number) => [number, ""]), ph: null });
  const book = new ContactBook([
    contact("Anna", "+1 555 0100", "555 0101"),
    contact("Bob", "555 0102"),
    contact("Room 7", "555 0199"),
  ]);
  const cases = [
    ["ann", 1, "5550101"],
    ["ann", -1, ""],
    ["bob", -1, "5550102"],
    ["+ ۱۲-۳ ", -1, "+123"],
    ["*#06#", -1, "*#06#"],
    ["0102", -1, "0102"],
    ["Room 7", -1, "5550199"],
    // Neither the number 2, nor Bob, the only one whose number holds a 2.
    ["Office 2", -1, ""],
  ];
  for (const [typed, highlighted, number] of cases) {
    assert.equal(dialTarget(typed, book.suggestions(typed, 4), highlighted), number, typed);
  }
});

test("the recent list is the five newest of call groups and conversations", () => {
  const noon = new Date(2024, 4, 6, 12).getTime();
  const call = (num, ago) => ({ num, ts: noon - ago, type: 3, missed: true, unseen: ago < 6 });
  const calls = [call("111", 4), call("111", 5), call("111", 6), call("222", 7)];
  const threads = [1, 2, 3, 4, 9].map((ago) => ({ peer: `t${ago}`, date: noon - ago }));
  const label = ({ group, thread }) => thread?.peer ?? `${group.call.num} ${group.unseen}/${group.count}`;
  const shown = (filter) => recentItems(calls, threads, filter).map(label);
  assert.deepEqual(shown("all"), ["t1", "t2", "t3", "111 2/3", "t4"]);
  assert.deepEqual(shown("calls"), ["111 2/3", "222 0/1"]);
  assert.deepEqual(shown("messages"), ["t1", "t2", "t3", "t4", "t9"]);
  // Whatever has no time is the oldest, and leaves the order of the others alone.
  const undated = recentItems([{ num: "333", type: 3 }, ...calls], [{ peer: "t?" }, ...threads], "all");
  assert.deepEqual(undated.map(label), ["t1", "t2", "t3", "111 2/3", "t4"]);
});

test("the battery is low only while it does not charge, and shows only for a level that can be one", () => {
  const cases = [
    [{ battery: 20 }, "bat-pill low"],
    [{ battery: 21 }, "bat-pill"],
    [{ battery: 20, chg: 1 }, "bat-pill charging"],
    [{ battery: 20, charging: true }, "bat-pill charging"],
    [{ battery: 20, chg: 0, charging: true }, "bat-pill low"],
    [{ battery: 101 }, undefined],
    [{ battery: "50" }, undefined],
  ];
  for (const [report, look] of cases) assert.equal(header(report).match(/bat-pill[^"]*/)?.[0], look);
});

test("SIMs stand in the order of their slots, and an unknown signal shows no bars", () => {
  const sims = [{ slot: 3, sig: 4, ns: 1 }, { slot: 2, sig: 5 }, { sig: 1 }, { slot: 1, sig: 0 }, null];
  const shown = header({ sims: [...sims, { slot: 0, name: "Work", sig: 3 }] });
  assert.deepEqual(shown.match(/(?<=sim-name">)[^<]+|[^"]+ bars|No service/g), [
    ...["Work", "Work: 3 of 4 bars"],
    ...["SIM 2", "SIM 2: 0 of 4 bars"],
    ...["SIM 3"],
    ...["SIM 4", "No service"],
  ]);
});

test("a computer without Bluetooth is still connected over its network, and hears of its faults", () => {
  const state = (link, btBad) => ({ link: { phase: "secure", path: {}, ...link }, btBad });
  assert.ok(isConnected(state({ path: { lan: true } }, "off")));
  assert.ok(!isConnected(state({ path: { ble: true } }, "off")));
  assert.ok(!isConnected(state({ phase: "connected", path: { lan: true } }, "")));
  assert.deepEqual(disconnectReasons(state({}, "")), [T("gate_paused")]);
  assert.deepEqual(disconnectReasons(state({ lan_diag: { kind: "client_isolation" } }, "off")), [
    T("w_bt_unavailable"),
    T("w_lan_iso"),
  ]);
});
