// Keeping `S` current: every view at the start, and then each one as it changes.

import { api } from "../shared/bridge.js";
import { receiveContacts } from "../shared/contacts.js";
import { html } from "../shared/html.js";
import { T } from "../shared/i18n.js";
import { receiveLink } from "../shared/link.js";
import { render } from "../shared/render.js";
import { Views } from "../shared/views.js";
import { filesChanged, phoneChanged } from "./files/files.js";
import { followCall, onAudio } from "./microphone.js";
import { readNative } from "./native.js";
import { go, goBack, goTab, openThread } from "./navigation.js";
import { storageAnswered } from "./parts.js";
import { tickCall } from "./screens/call.js";
import { draftOf } from "./screens/composer.js";
import { S } from "./state.js";
import { toast } from "./toast.js";

/**
 * How each view is taken into `S`; any of them may be null. The link loads last: no screen is drawn
 * without it, so none is ever drawn from half of the views.
 */
const views = new Views([
  ["call", takeCall],
  ["contacts", takeContacts],
  ["calls", (calls) => (S.calls = calls ?? [])],
  ["threads", (threads) => (S.threads = threads ?? [])],
  ["missed", (missed) => (S.missed = Number(missed) || 0)],
  ["adbqr", (adbqr) => (S.adbqr = adbqr)],
  ["log", (log) => (S.lg = log)],
  ["files", (files) => (S.files = files)],
  ["browse", (browse) => (S.browse = browse)],
  ["storage", takeStorage],
  ["bluetooth", (problem) => (S.btBad = problem || "")],
  ["link", (link) => (S.link = receiveLink(link))],
]);

/** The changes that come too often to draw the whole window for, and who follows them in its place. */
const FOLLOWERS = new Map([
  ["call_time", tickCall],
  ["files", filesChanged],
  ["browse", phoneChanged],
  ["thread", reloadThread],
]);

const HANDLERS = new Map([
  ["changed", onChanged],
  ["reload", onReload],
  ["notify", onNotify],
  ["goto", onGoto],
  ["audio", onAudio],
  ["bluetooth", onBluetooth],
  ["native_prefs", readNative],
  ["drag", ({ on }) => document.documentElement.classList.toggle("dragging", on)],
]);

export function onEvent(event) {
  HANDLERS.get(event.ev)?.(event);
}

/** Asks for every view. A runtime that still waits for its key answers none, and says "reload" later. */
export async function load() {
  if (await api.view("link")) {
    await readNative();
    for (const name of views.names) await views.ask(name);
    await reloadThread();
  } else {
    S.link = null;
    render();
  }
}

function takeCall(call) {
  S.call = call;
  followCall(call);
}

function takeContacts(contacts) {
  S.book = receiveContacts(contacts, S.book);
  if (!S.book.contacts.some(({ id }) => id === S.contactSel)) S.contactSel = null;
}

function takeStorage(word) {
  S.storage = word;
  storageAnswered();
}

function onChanged({ what, data }) {
  views.changed(what, data);
  (FOLLOWERS.get(what) ?? render)();
}

function onReload() {
  // A new engine has not heard that the phone is being browsed.
  S.phoneSaid = false;
  load();
}

let newestThreadRead = 0;

// The event's own data is of no use here: it is built for no peer at all.
async function reloadThread() {
  const { peer } = S;
  const read = ++newestThreadRead;
  const thread = peer === null ? null : await api.view("thread", peer);
  if (thread && peer === S.peer && read === newestThreadRead) {
    const deletedElsewhere = S.thread.length > 0 && thread.length === 0 && !draftOf(peer);
    S.thread = thread;
    if (deletedElsewhere && S.tab === "messages") goBack();
    else if (deletedElsewhere) S.peer = null;
  }
  render();
}

function onNotify({ kind, title, body }) {
  const words = new Map([
    ["call", [T("call_in"), title]],
    ["missed", [T("missed_call"), title]],
    ["sms", [title, body]],
  ]);
  const [first, second] = (words.get(kind) ?? [title]).filter(Boolean);
  // Isolated, or a number after a right-to-left word would have its groups of digits reversed.
  if (first) toast(html`<bdi>${first}</bdi>${second && html`: <bdi>${second}</bdi>`}`);
}

function onGoto({ tab, peer, missed }) {
  if (peer) {
    openThread(peer);
  } else if (tab === "phone_files") {
    const shown = S.tab === "files" && S.phoneOpen;
    if (!shown) go("push", () => Object.assign(S, { tab: "files", phoneOpen: true }));
  } else if (tab === "calls") {
    // The shell has just brought the window forward; the focus event may still be on its way.
    Object.assign(S, { callSel: null, missedOnly: S.missedOnly || missed === true, focused: true });
    goTab(tab);
    render();
  } else {
    goTab(tab);
  }
}

function onBluetooth({ ok, why }) {
  views.changed("bluetooth", ok ? "" : why || "off");
  render();
}
