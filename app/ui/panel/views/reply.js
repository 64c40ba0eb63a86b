// The quick reply: one line under a conversation's row.

import { api } from "../../shared/bridge.js";
import { $, on, onClick } from "../../shared/dom.js";
import { html } from "../../shared/html.js";
import { T } from "../../shared/i18n.js";
import { isComposing, render } from "../../shared/render.js";
import { I } from "../icons.js";
import { requirePhone, showNotice } from "../notice.js";

// The conversation's key and not its peer, which the next text may write another way.
let openKey = null;
let draft = "";

export function replyButton({ key }, name) {
  const open = key === openKey;
  return html`
    <button
      class="qbtn reply"
      data-reply="${key}"
      title="${T("reply")}"
      aria-expanded="${open}"
      aria-label="${open ? T("w_panel_close_reply") : T("w_panel_reply_to", name)}"
    >
      ${I.chat}
    </button>
  `;
}

/** The line of the one conversation that has it open. */
export function replyLine({ key, peer }, name) {
  if (key !== openKey) return null;
  const hint = T("w_reply_hint");
  return html`
    <form class="qreply" id="qr-form" data-to="${peer}">
      <label class="visually-hidden" for="qr-in">${T("w_panel_reply_to", name)}</label>
      <input id="qr-in" type="text" dir="auto" value="${draft}" placeholder="${hint}" autocomplete="off" />
      <button id="qr-send" aria-label="${T("send")}" ${draft.trim() === "" && "disabled"}>
        <span class="flip">${I.send}</span>
      </button>
    </form>
  `;
}

function openLine(key) {
  openKey = key;
  draft = "";
  render();
  $("#qr-in")?.focus();
}

function send(form, event) {
  event.preventDefault();
  const [peer, body] = [form.dataset.to, draft.trim()];
  if (isComposing() || !requirePhone() || !body) return;
  api.cmd({ cmd: "send_sms", to: peer, body });
  api.cmd({ cmd: "read", peer });
  openLine(null);
  // The text is only queued so far. How it fares shows in the main window.
  showNotice(T("sending"));
}

export function wireReply() {
  onClick("[data-reply]", ({ dataset }) => openLine(dataset.reply === openKey ? null : dataset.reply));
  on("submit", "#qr-form", send);
  on("input", "#qr-in", (input) => {
    draft = input.value;
    render();
  });
  on("keydown", "#qr-in", (_, event) => {
    if (event.key !== "Escape" || event.isComposing) return;
    event.preventDefault();
    openLine(null);
  });
}
