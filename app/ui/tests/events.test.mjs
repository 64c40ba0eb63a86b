// The main window's state as events and answers arrive, with a stand-in for the shell.

import assert from "node:assert/strict";
import { beforeEach, test } from "node:test";

const MUM = "+447700900342";

let answers; // by view or invoke command: a value, or a function that gives one
let commands;
let toasts;

globalThis.kavex = {
  platform: "linux",
  async invoke(name, { what = name, cmd }) {
    if (cmd) commands.push(cmd);
    return typeof answers[what] === "function" ? answers[what]() : (answers[what] ?? null);
  },
};

// Just enough of a document for a toast, whose text is caught on its way in.
globalThis.document = {
  hidden: false,
  hasFocus: () => false,
  querySelector: () => ({ append() {} }),
  createElement: () => ({
    childNodes: [],
    content: { childNodes: [] },
    set innerHTML(markup) {
      toasts.push(markup.replace(/<.*?>/g, ""));
    },
  }),
};

// Timers run only when a test says so.
const timers = [];
globalThis.setTimeout = (action) => timers.push(action);

const { markSeen } = await import("../window/attention.js");
const { load, onEvent } = await import("../window/events.js");
const { S } = await import("../window/state.js");
const { copyText } = await import("../window/toast.js");

const answered = () => new Promise(setImmediate);

async function happens(event) {
  onEvent(event);
  await answered();
}

const changed = (what, data) => happens({ ev: "changed", what, data });

beforeEach(() => {
  [answers, commands, toasts, timers.length] = [{}, [], [], 0];
  Object.assign(S, { link: { paired: true }, call: null, tab: "messages", peer: MUM, focused: true });
});

test("an answer that a change has overtaken does not undo it", async () => {
  answers.link = { phase: "searching" };
  answers.missed = 2;
  answers.call = async () => {
    await changed("call", { state: "ringing" });
    return null;
  };
  await load();
  assert.deepEqual([S.call?.state, S.missed, S.link.phase], ["ringing", 2, "searching"]);
});

test("a text is read once, and only when neither a call, another window nor the lock hides it", async () => {
  S.threads = [{ peer: MUM, key: "7700900342", unread: 1, date: 1 }];
  for (const hiding of [{ call: { state: "active" } }, { call: null, focused: false }]) {
    Object.assign(S, hiding);
    markSeen();
    await answered();
  }
  S.focused = answers.screen_locked = true;
  markSeen();
  await answered();
  assert.deepEqual(commands, []);

  answers.screen_locked = false;
  await timers.pop()();
  assert.deepEqual(commands, [{ cmd: "read", peer: MUM }]);
  markSeen();
  await answered();
  assert.equal(commands.length, 1);
});

test("a conversation closes when it was deleted elsewhere, but not when there is no answer", async () => {
  S.thread = [{ id: "1" }];
  await changed("thread", []);
  assert.deepEqual([S.peer, S.thread.length], [MUM, 1]);
  answers.thread = [];
  await changed("thread", []);
  assert.equal(S.peer, null);
});

test("a microphone notice waits while the call is muted, and ends with the call", async () => {
  const failure = { ev: "audio", what: "mic", ok: false, why: "no microphone" };
  await changed("call", { state: "active", muted: true });
  await happens(failure);
  await changed("call", { state: "ended", muted: true });
  await changed("call", { state: "active", muted: false });
  await changed("call", { state: "active", muted: true });
  await happens(failure);
  assert.deepEqual(toasts, []);
  await changed("call", { state: "active", muted: false });
  assert.deepEqual(toasts, ["w_mic_missing_mac"]);
});

test("a copy is confirmed only when the clipboard took it", async (t) => {
  t.mock.method(console, "warn", () => {});
  const clipboard = { writeText: () => Promise.reject(new Error("not allowed")) };
  Object.defineProperty(globalThis, "navigator", { value: { clipboard } });
  await copyText("482913", "Copied");
  assert.deepEqual(toasts, []);
  clipboard.writeText = async () => {};
  await copyText("482913", "Copied");
  assert.deepEqual(toasts, ["Copied"]);
});
