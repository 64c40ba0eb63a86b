// The page of one conversation.

import { avatar } from "../../shared/avatar.js";
import { api } from "../../shared/bridge.js";
import { dayKey, dayLabel, timeOf } from "../../shared/dates.js";
import { $, onClick, patch } from "../../shared/dom.js";
import { classes, html } from "../../shared/html.js";
import { T, language } from "../../shared/i18n.js";
import { ICON } from "../../shared/icons.js";
import { isNumber } from "../../shared/numbers.js";
import { render } from "../../shared/render.js";
import { senderName, threadOf } from "../conversations.js";
import { backBtn, iconButton, withCode } from "../parts.js";
import { S } from "../state.js";
import { copyText } from "../toast.js";
import { composer, focusComposer, wireComposer } from "./composer.js";
import { askDelete } from "./deletion.js";

// A reader within this many pixels of the end follows new texts; one further up stays where they are.
const AT_END = 48;
// A long conversation is drawn from its end, a batch more each time the reader comes near the top.
const BATCH = 60;
const NEAR_TOP = 600;
const JOINED_WITHIN_MS = 60_000;

let seen = new Set(); // the texts that were there when the page opened; the others make an entrance
let shownSince = Infinity; // the date of the oldest text drawn

/** The word under a sent text. */
export function statusText({ status, delivered }) {
  if (status === "sending") return T("sending");
  if (status === "failed") return T("not_sent");
  if (delivered === true) return T("delivered");
  return delivered === false ? T("not_delivered") : T("sent");
}

/** Whether `next` continues the run of bubbles that `text` is in. */
export function joins(text, next) {
  if (next?.incoming !== text.incoming) return false;
  return next.date - text.date < JOINED_WITHIN_MS && dayKey(next.date) === dayKey(text.date);
}

const shownTexts = () => S.thread.filter((text) => text.date >= shownSince);

function showAtLeast(count) {
  shownSince = Math.min(shownSince, S.thread.at(-count)?.date ?? S.thread[0]?.date ?? Infinity);
}

function header(thread) {
  const { peer } = S;
  const name = senderName({ name: thread?.name, peer }, S.book);
  return html`
    <div class="thead">
      ${backBtn(T("tab_messages"))}${avatar(name, S.book.photoOf(peer), 40, peer)}
      <div class="t">
        <b dir="auto">${name || peer || T("w_unknown_number")}</b>
        ${name && name !== peer && html`<span dir="ltr">${peer}</span>`}
      </div>
      ${isNumber(peer) && iconButton(ICON.phone, T("w_call"), html`data-call="${peer}"`)}
      ${S.thread.length > 0 && iconButton(ICON.trash, T("delete"), html`id="delconv"`, "plain")}
    </div>
  `;
}

function footer(text) {
  const { id, date, incoming, status } = text;
  return html`
    <small>
      <span><bdi>${timeOf(date)}</bdi>${!incoming && ` · ${statusText(text)}`}</span>
      ${status === "failed" && html`<button class="pill" data-retry="${id}">${T("try_again")}</button>`}
      ${status !== "sending" &&
      html`
        <button class="delmsg" data-del="${id}" title="${T("delete")}" aria-label="${T("delete")}">
          ${ICON.trash}
        </button>
      `}
    </small>
  `;
}

function message(text, index, texts) {
  const { id, body, date, incoming, status, otp } = text;
  const newDay = index === 0 || dayKey(texts[index - 1].date) !== dayKey(date);
  const look = classes(
    "msg",
    incoming ? "in" : "out",
    status === "failed" && "fail",
    !seen.has(id) && "new",
    language() === "fa" && joins(text, texts[index + 1]) && "joined",
  );
  const copyButton = otp && html`<button data-otp="${otp}">${withCode("copy_code", otp)}</button>`;
  const copy = otp && html`<div class="otp">${copyButton}</div>`;
  return html`
    ${newDay && html`<div class="daychip" data-key="${dayKey(date)}">${dayLabel(date)}</div>`}
    <div class="${look}" data-key="t${id}">
      <div class="bubble"><p dir="auto">${body}</p>${copy}</div>
      ${footer(text)}
    </div>
  `;
}

function chat() {
  const thread = threadOf(S.threads, S.peer);
  const canReply = isNumber(S.peer) && thread?.can_reply !== false;
  return html`
    <div class="page chat">
      ${header(thread)}
      <div class="${classes("msgs", language() === "fa" && "fa-chat")}" id="msgs">
        ${shownTexts().map(message)}
      </div>
      ${canReply ? composer() : html`<div class="composer off" data-dock>${T("no_reply_sender")}</div>`}
    </div>
  `;
}

const leftBelow = (list) => list.scrollHeight - list.scrollTop - list.clientHeight;

export function paneChat(pane) {
  const arrived = !$("#msgs");
  if (arrived) {
    seen = new Set(S.thread.map(({ id }) => id));
    shownSince = Infinity;
  }
  showAtLeast(BATCH);
  const toEnd = arrived || S.stickMsgs || leftBelow($("#msgs")) < AT_END;
  S.stickMsgs = false;
  patch(pane, chat());
  if (toEnd) $("#msgs").scrollTop = $("#msgs").scrollHeight;
  focusComposer(arrived);
}

function showEarlier({ target: list }) {
  if (list.id !== "msgs" || list.scrollTop > NEAR_TOP) return;
  const shown = shownTexts().length;
  if (shown === S.thread.length) return;
  const fromEnd = list.scrollHeight - list.scrollTop;
  showAtLeast(shown + BATCH);
  render();
  list.scrollTop = list.scrollHeight - fromEnd;
}

function retry(id) {
  api.cmd({ cmd: "retry_sms", id });
  S.stickMsgs = true;
}

export function wireChat() {
  document.addEventListener("scroll", showEarlier, { capture: true, passive: true });
  onClick("[data-otp]", (button) => copyText(button.dataset.otp, T("copied")));
  onClick("[data-retry]", (button) => retry(button.dataset.retry));
  onClick("[data-del]", (button) => askDelete("text", button.dataset.del));
  onClick("#delconv", () => askDelete("conv", S.peer));
  wireComposer();
}
