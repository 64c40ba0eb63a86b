// What shows before a phone is paired: pairing by a typed code, or by a picture of the phone's QR code.

import { GUARDED, MAC, api } from "../../shared/bridge.js";
import { $, on, onClick, patch } from "../../shared/dom.js";
import { classes, html } from "../../shared/html.js";
import { T } from "../../shared/i18n.js";
import { ICON } from "../../shared/icons.js";
import { lanDiagText } from "../../shared/link.js";
import { render } from "../../shared/render.js";
import { langSelect } from "../language.js";
import { storageMessage, updateBar } from "../parts.js";
import { S } from "../state.js";

const CODE_BAD = new Map([
  ["typo", "code_typo"],
  ["char", "code_bad_char"],
  ["long", "code_length"],
  ["short", "code_length"],
  ["empty", "code_length"],
]);

const PAIR_ERRORS = new Map([
  ["not_a_code", "w_no_code_in_pic"],
  ["no bridge answered", "err_no_answer"],
  ["found, not linked", "err_found_not_linked"],
  ["multi_off", "w_pair_multi_off"],
  ["wrong code", "err_wrong_code"],
  ["code locked", "w_code_locked"],
  ["code closed", "w_code_closed"],
  ["no answer to the code", "w_code_no_answer"],
  ["no phone for the code", "w_code_no_phone"],
]);

const LOGO = html`<img class="logo" src="icon.png" width="68" height="68" alt="Kavex" draggable="false" />`;

let code = "";
let codeBad = ""; // the state of the code that the note complains about
let draggedOver = false;

const phoneButton = () => (GUARDED ? T("w_pair_mac_btn") : T("w_pair_win_btn"));
const attemptUnderWay = () => S.link.pairing || Boolean(S.link.peer_full);

export function forgetCode() {
  code = codeBad = "";
}

/** The layout of the screens that come before the tabs: a language selector, the logo and a column. */
export function welcomePage(id, title, lead, content) {
  return html`
    <div class="onbwrap" id="${id}">
      <div class="langbar">${langSelect()}</div>
      <div class="onb">
        ${LOGO}
        <h1>${title}</h1>
        <p class="lead">${lead}</p>
        ${content}
      </div>
    </div>
  `;
}

/** What shows until the runtime answers, which it does not while the system asks about its key. */
export function renderWaitNote(app) {
  const note = html`
    <div class="onbwrap" id="wait">
      <div class="onb">${LOGO}<p class="note">${T("w_store_ask")}</p></div>
    </div>
  `;
  patch(app, GUARDED ? note : "");
}

function codeForm() {
  return html`
    <form class="codebox" id="codeform">
      <label for="code">${T("pair_code_label")}</label>
      <div class="coderow">
        <input
          id="code"
          dir="ltr"
          value="${code}"
          maxlength="32"
          placeholder="ABCD-2345"
          autocomplete="off"
          spellcheck="false"
          aria-describedby="code-note"
        />
        <button class="btn primary" ${attemptUnderWay() && "disabled"}>${T("code_connect")}</button>
      </div>
      <p class="codenote" id="code-note" role="status" ${!codeBad && "hidden"}>
        ${codeBad && T(CODE_BAD.get(codeBad))}
      </p>
    </form>
  `;
}

function replaceQuestion() {
  return html`
    <div class="warn">
      <b>${T("w_peer_full_t")}</b>
      <div>${T("w_peer_full_d")}</div>
      <div class="row2">
        <button class="btn" id="pair-cancel" data-cmd="pair_cancel">${T("cancel")}</button>
        <button class="btn primary" id="pair-replace" data-cmd="pair_replace">${T("w_peer_replace")}</button>
      </div>
    </div>
  `;
}

function pairMessage() {
  const { peer_full, pairing, pair_error, lan_diag } = S.link;
  const box = (kind, text) => text && html`<div class="${kind}" role="status">${text}</div>`;
  const diagnosis = box("warn", lanDiagText(lan_diag));
  if (peer_full) return replaceQuestion();
  if (pairing) return [box("info", T("w_waiting_pair")), diagnosis];
  if (pair_error) {
    return [box("err", T(PAIR_ERRORS.get(pair_error) ?? "err_refused", phoneButton())), diagnosis];
  }
  return S.btBad && box("err", T("w_bt_unavailable"));
}

function dropZone() {
  return html`
    <div class="${classes("drop", draggedOver && "over")}" id="drop">
      <div class="halo">${ICON.image}</div>
      <div class="t">
        <div class="big">${T("w_drop")}</div>
        <div class="ways">
          <div class="keys-hint" dir="ltr"><kbd>${MAC ? "⌘" : "Ctrl"}</kbd> + <kbd>V</kbd></div>
          <button class="btn" id="choose">${T("w_choose_file")}</button>
        </div>
      </div>
    </div>
  `;
}

function instructions() {
  return html`
    <ol class="steps">
      <li>${T("w_connect_s1", phoneButton())}</li>
      <li>${T("w_connect_s2")}</li>
      <li>${GUARDED ? T("w_connect_s3_mac") : T("w_connect_s3")}</li>
    </ol>
    <p class="note">${T("w_code_once")}</p>
    <p class="note">${T("w_old_phone", phoneButton())}</p>
  `;
}

export function renderOnboarding(app) {
  const content = [storageMessage(), updateBar(), codeForm(), pairMessage(), dropZone(), instructions()];
  patch(app, welcomePage("onboarding", T("app_name"), T("w_welcome_sub"), content));
}

/** Whether the code is well formed. One that is merely unfinished draws a complaint only once `pressed`. */
async function checkCode(pressed) {
  const asked = (code = $("#code").value);
  const answer = await api.view("code_check", asked);
  if (!answer || code !== asked) return false;
  const unfinished = answer.state === "short" || answer.state === "empty";
  codeBad = answer.state === "ok" || (unfinished && !pressed) ? "" : answer.state;
  render();
  return answer.state === "ok";
}

// The phone counts wrong codes and closes after a few, so a code that cannot be one is never sent.
async function sendCode() {
  if (!attemptUnderWay() && (await checkCode(true))) api.cmd({ cmd: "pair_code", code });
}

function readFile(file) {
  if (S.link?.paired !== false || !file?.type.startsWith("image/")) return;
  const reader = new FileReader();
  reader.onload = () => api.cmd({ cmd: "pair_image", data: reader.result });
  reader.readAsDataURL(file);
}

function followDrag(event) {
  // Left to itself, the web view would replace the page by the dropped file.
  event.preventDefault();
  if (event.type === "drop") readFile(event.dataTransfer.files[0]);
  if (draggedOver === (event.type === "dragover")) return;
  draggedOver = !draggedOver;
  render();
}

export function wireOnboarding() {
  on("input", "#code", () => checkCode(false));
  on("submit", "#codeform", (_, event) => {
    event.preventDefault();
    sendCode();
  });
  onClick("#choose", () => $("#file").click());
  on("change", "#file", (input) => {
    readFile(input.files[0]);
    // Otherwise choosing the same picture again would be no change.
    input.value = "";
  });
  for (const type of ["dragover", "dragleave", "drop"]) addEventListener(type, followDrag);
  addEventListener("paste", ({ clipboardData }) => {
    readFile([...clipboardData.items].find((item) => item.type.startsWith("image/"))?.getAsFile());
  });
}
