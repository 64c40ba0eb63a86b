// The Keypad tab.

import { $, on, onClick, patch } from "../../shared/dom.js";
import { html } from "../../shared/html.js";
import { T } from "../../shared/i18n.js";
import { ICON } from "../../shared/icons.js";
import { render } from "../../shared/render.js";
import { focusWhenIdle } from "../layers.js";
import { dial } from "../parts.js";
import { S } from "../state.js";

/** The dial keys, each with the letters printed under it. */
export const KEYS = [
  ["1", ""],
  ["2", "ABC"],
  ["3", "DEF"],
  ["4", "GHI"],
  ["5", "JKL"],
  ["6", "MNO"],
  ["7", "PQRS"],
  ["8", "TUV"],
  ["9", "WXYZ"],
  ["*", ""],
  ["0", "+"],
  ["#", ""],
];

const NOT_DIALLED = /[^\d+*#\s\u0660-\u0669\u06f0-\u06f9]/g;

let typed = "";

function setTyped(text) {
  typed = text;
  render();
}

function focusEnd() {
  $("#num").focus({ preventScroll: true });
  $("#num").setSelectionRange(typed.length, typed.length);
}

function press(text) {
  setTyped(text);
  focusEnd();
}

function numberField() {
  return html`
    <input
      class="dialnum"
      id="num"
      inputmode="tel"
      value="${typed}"
      style="--length: ${Math.max(typed.length, 1)}"
      placeholder="${T("w_type_number")}"
      aria-label="${T("w_type_number")}"
      autocomplete="off"
      spellcheck="false"
    />
  `;
}

function matchButton({ contact, number }) {
  return html`
    <button id="usematch" data-number="${number}">
      ${ICON.contacts}<b dir="auto">${contact.n}</b><span dir="ltr">${number}</span>
    </button>
  `;
}

function key([character, letters]) {
  return html`
    <button class="key" data-k="${character}" aria-label="${character}">
      <span>${character}</span><small>${letters}</small>
    </button>
  `;
}

function dialBar() {
  const [call, erase] = [T("w_call"), T("delete")];
  return html`
    <div class="dialbar">
      <button class="callwide" id="docall" title="${call}" aria-label="${call}" ${!typed && "disabled"}>
        ${ICON.phone}
      </button>
      ${typed &&
      html`<button class="bksp" id="bksp" title="${erase}" aria-label="${erase}">${ICON.back}</button>`}
    </div>
  `;
}

function paneKeypad(pane) {
  const match = S.book.dialMatch(typed);
  const keypad = html`
    <div class="page pad">
      ${numberField()}
      <div class="matchpill">${match && matchButton(match)}</div>
      <div class="keys">${KEYS.map(key)}</div>
      ${dialBar()}
    </div>
  `;
  const arrived = !pane.firstChild;
  patch(pane, keypad);
  if (arrived) focusEnd();
  else focusWhenIdle($("#num"));
}

function wire() {
  on("input", "#num", (field) => {
    const kept = field.value.replace(NOT_DIALLED, "");
    if (kept !== field.value) field.value = kept;
    setTyped(kept);
  });
  on("keydown", "#num", (_, event) => {
    if (event.key === "Enter" && !event.isComposing) dial(typed);
  });
  onClick(".key", (button) => press(typed + button.dataset.k));
  onClick("#bksp", () => press(typed.slice(0, -1)));
  onClick("#usematch", (button) => press(button.dataset.number));
  onClick("#docall", () => dial(typed));
}

export const keypadTab = { draw: paneKeypad, wire };
