// The pieces that several screens are made of.

import { api } from "../shared/bridge.js";
import { on, onClick } from "../shared/dom.js";
import { classes, html } from "../shared/html.js";
import { T } from "../shared/i18n.js";
import { ICON } from "../shared/icons.js";
import { lanProblemText } from "../shared/link.js";
import { render } from "../shared/render.js";
import { waitingText } from "../shared/storage.js";
import { goBack, openThread } from "./navigation.js";
import { S } from "./state.js";
import { toast } from "./toast.js";

// The rows after this one make their entrance together.
const LAST_STAGGERED = 12;

/** The style that delays the entrance of the row at `index`. */
export function ix(index) {
  return `--i: ${Math.min(Math.max(index, 0), LAST_STAGGERED)}`;
}

/** A scrolling page. */
export function page(content, className = "") {
  return html`<div class="${classes("page", className)}"><div class="wrap">${content}</div></div>`;
}

// Stands in for a value while a text is cut around it. No text of the table holds it.
const VALUE_MARK = "\u0000";

/** The text of `key` with `code` as its one value, which stays whole and in its own order. */
export function withCode(key, code) {
  const [before, after = ""] = T(key, VALUE_MARK).split(VALUE_MARK);
  return html`${before}<bdi class="code">${code}</bdi>${after}`;
}

/** The state of the link as {tone, text}. */
export function linkStatus() {
  const { phase, gate } = S.link;
  if (S.btBad) return { tone: "warn", text: T("w_bt_unavailable") };
  if (phase === "secure" && gate) return { tone: "ok", text: T("status_connected", T("sim_phone")) };
  if (phase === "secure") return { tone: "", text: T("gate_waiting") };
  if (phase === "connected") return { tone: "", text: T("status_connecting") };
  return { tone: "warn", text: T("status_looking") };
}

export function statusChip() {
  const { tone, text } = linkStatus();
  return html`<span class="${classes("chip", tone)}"><i></i><span>${text}</span></span>`;
}

/** What stands in the way of the link, or nothing. */
export function hintBar() {
  if (S.link.phase === "secure") return null;
  const problem = lanProblemText(S.link);
  if (problem) return html`<div class="warn hint">${problem}</div>`;
  // The chip already blames Bluetooth; blaming the phone as well would contradict it.
  return S.btBad ? null : html`<div class="info hint">${T("gate_paused")}</div>`;
}

export function updateBar() {
  if (!S.native?.update) return null;
  return html`
    <div class="info storebox">
      <span>${T("w_update_t", S.native.update)}</span>
      <button class="btn primary" data-update>${T("w_update_btn")}</button>
    </div>
  `;
}

let retryingStorage = false;

/** Enables the retry button again. The runtime answers every retry with a new storage word. */
export function storageAnswered() {
  retryingStorage = false;
}

/** Why the saved state cannot be used, or nothing. */
export function storageMessage() {
  if (S.storage === "lost") return html`<div class="info storebox">${T("w_store_lost")}</div>`;
  const text = waitingText(S.storage, S.link.paired);
  if (!text) return null;
  return html`
    <div class="info storebox">
      <span>${T(text)}</span>
      <button class="btn primary" id="store-retry" ${retryingStorage && "disabled"}>${T("w_retry")}</button>
    </div>
  `;
}

/** The head of a list: its title with `extra` beside it, the link's state, and what needs attention. */
export function head(title, extra) {
  return html`
    <div class="head"><h1 class="title">${title}</h1>${extra}</div>
    <div class="status">${statusChip()}</div>
    ${[S.storage !== "lost" && storageMessage(), updateBar(), hintBar()]}
  `;
}

export function backBtn(label) {
  return html`
    <button class="back" data-back aria-label="${label}">
      <span class="flip">${ICON.chevL}</span><span class="label">${label}</span>
    </button>
  `;
}

export const CHEVRON = html`<span class="go"><span class="flip">${ICON.chevR}</span></span>`;

/** The search field of the shown tab. */
export function searchBox() {
  return html`
    <div class="searchbox">
      ${ICON.search}
      <input
        id="q"
        type="search"
        value="${S.q[S.tab]}"
        placeholder="${T("search")}"
        aria-label="${T("search")}"
        autocomplete="off"
        spellcheck="false"
      />
    </div>
  `;
}

/** What shows in place of an empty list. `icon` is a name of `ICON`. */
export function empty(icon, text) {
  return html`<div class="empty"><div class="halo">${ICON[icon]}</div><div>${text}</div></div>`;
}

/** A round button with only an icon. `attributes` is mark-up that says what it acts on. */
export function iconButton(icon, label, attributes, className = "") {
  return html`
    <button class="${classes("iconbtn", className)}" ${attributes} title="${label}" aria-label="${label}">
      ${icon}
    </button>
  `;
}

/** A row of settings: a coloured tile, a title with an optional note under it, and its control. */
export function settingRow({ colour, icon, title, note, control }) {
  return html`
    <div class="srow">
      <span class="tile ${colour}">${icon}</span>
      <span class="t"><bdi>${title}</bdi>${note && html`<small>${note}</small>`}</span>
      ${control}
    </div>
  `;
}

/** Places a call, or says why it cannot. */
export function dial(number) {
  if (!number) return;
  if (S.link.gate) api.cmd({ cmd: "dial", to: number });
  else toast(T("gate_waiting"));
}

function search(text) {
  S.q[S.tab] = text;
  render();
}

export function wireCommon() {
  on("input", "#q", (field) => search(field.value));
  onClick("[data-back]", goBack);
  onClick("[data-call]", (button) => dial(button.dataset.call));
  onClick("[data-msg]", (button) => openThread(button.dataset.msg));
  onClick("[data-cmd]", (button) => api.cmd({ cmd: button.dataset.cmd }));
  onClick("[data-update]", api.updateOpen);
  onClick("#store-retry", () => {
    retryingStorage = true;
    api.cmd({ cmd: "storage_retry" });
    render();
  });
  on("keydown", ".row", (row, event) => {
    if (event.key !== "Enter" && event.key !== " ") return;
    event.preventDefault();
    row.click();
  });
}
