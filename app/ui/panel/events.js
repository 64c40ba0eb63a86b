// Keeping `S` current: every view at the start, and then each one as it changes.

import { api } from "../shared/bridge.js";
import { receiveContacts } from "../shared/contacts.js";
import { $ } from "../shared/dom.js";
import { T, applyLanguage, applyTheme, preferredLanguage } from "../shared/i18n.js";
import { receiveLink } from "../shared/link.js";
import { render } from "../shared/render.js";
import { Views } from "../shared/views.js";
import { resendHeight } from "./height.js";
import { S } from "./state.js";
import { setDrag } from "./views/drop.js";

/** How each view is taken into `S`; any of them may be null. */
const views = new Views([
  ["call", takeCall],
  ["contacts", (contacts) => (S.book = receiveContacts(contacts, S.book))],
  ["calls", (calls) => (S.calls = calls ?? [])],
  ["threads", (threads) => (S.threads = threads ?? [])],
  ["files", (files) => (S.files = files)],
  ["storage", (word) => (S.storage = word || "ok")],
  ["missed", (missed) => (S.missed = Math.max(Number(missed) || 0, 0))],
  ["link", (link) => (S.link = receiveLink(link))],
]);

const MIC_WARNINGS = new Map([
  ["blocked", "w_mic_blocked_mac"],
  ["no microphone", "w_mic_missing_mac"],
]);

const HANDLERS = new Map([
  ["changed", onChanged],
  ["reload", load],
  ["drag", ({ on }) => setDrag(on)],
  ["prefs_sync", onPrefs],
  ["native_prefs", () => readNative().then(render)],
  ["panel_shown", onShown],
  ["panel_hidden", () => Object.assign(S, { open: false, openedByRing: false })],
  ["audio", onAudio],
  ["bluetooth", onBluetooth],
]);

export function onEvent(event) {
  HANDLERS.get(event.ev)?.(event);
}

/** Asks for every view. A runtime that still waits for its key answers none, and says "reload" later. */
export async function load() {
  if (await api.view("link")) {
    await Promise.all([...views.names.map((name) => views.ask(name)), readNative()]);
  } else {
    S.link = null;
  }
  render();
}

/** Takes over the language and the look that the main window keeps in web storage. */
export function readPrefs() {
  applyLanguage(preferredLanguage());
  applyTheme();
  document.title = T("w_panel_title");
}

export function watchPrefs() {
  addEventListener("storage", ({ key }) => (key === "lang" || key === "theme") && onPrefs());
}

function onPrefs() {
  readPrefs();
  render();
}

function applyReduceTransparency(reduce) {
  document.documentElement.classList.toggle("reduce-transparency", reduce === true);
}

async function readNative() {
  S.native = (await api.nativePrefs()) ?? S.native;
  applyReduceTransparency(S.native.reduce_transparency);
}

function takeCall(call) {
  S.call = call;
  if (!call) S.micWarning = "";
}

function onChanged({ what, data }) {
  views.changed(what, data);
  if (views.names.includes(what) || (what === "call_time" && S.open)) render();
}

function onShown({ ring, reduce_transparency }) {
  Object.assign(S, { open: true, openedByRing: ring === true });
  applyReduceTransparency(reduce_transparency);
  onPrefs();
  if (!ring) playEntrance($("#panel"));
  // The panel may have come up on another screen, where the shell allows another height.
  resendHeight();
}

function playEntrance(panel) {
  panel.classList.remove("entering");
  // Measuring makes the web view notice that the class was gone.
  panel.getBoundingClientRect();
  panel.classList.add("entering");
}

function onAudio({ what, ok, why }) {
  if (what !== "mic") return;
  S.micWarning = ok ? "" : (MIC_WARNINGS.get(why) ?? "w_mic_input_mac");
  render();
}

function onBluetooth({ ok, why }) {
  S.btBad = ok ? "" : why || "off";
  render();
}
