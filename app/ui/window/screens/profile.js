// The page of a contact or of a bare number: how to reach them, and the calls so far.

import { avatar } from "../../shared/avatar.js";
import { kindIcon, kindText } from "../../shared/calls.js";
import { dayLabel, timeOf } from "../../shared/dates.js";
import { classes, html } from "../../shared/html.js";
import { T } from "../../shared/i18n.js";
import { ICON } from "../../shared/icons.js";
import { memo } from "../../shared/memo.js";
import { isNumber, sameNum } from "../../shared/numbers.js";
import { iconButton, ix } from "../parts.js";
import { S } from "../state.js";

const HISTORY_LIMIT = 30;

/** The second line of a call's row: its arrow, and the word for its kind. */
export function kindLine(call) {
  return html`<span class="kind">${kindIcon(call)}${kindText(call)}</span>`;
}

/** The newest calls with a contact, else with `number`. Calls without a number are never a contact's. */
export const historyOf = memo((calls, number, contact) => {
  const numbers = contact ? contact.p.map(([own]) => own).filter(Boolean) : [number];
  const theirs = (call) => numbers.some((own) => own === call.num || sameNum(own, call.num));
  return calls.filter(theirs).slice(0, HISTORY_LIMIT);
});

function actions(number) {
  return html`
    <div class="acts">
      <button class="act" data-msg="${number}" style="${ix(0)}">${ICON.chat}${T("w_message")}</button>
      <button class="act primary" data-call="${number}" style="${ix(1)}">${ICON.phone}${T("w_call")}</button>
    </div>
  `;
}

function numberRow([number, label], index) {
  const buttons = [
    iconButton(ICON.chat, T("w_message"), html`data-msg="${number}"`),
    iconButton(ICON.phone, T("w_call"), html`data-call="${number}"`),
  ];
  return html`
    <div class="nrow" style="${ix(2 + index)}">
      <div class="t"><b dir="ltr">${number}</b>${label && html`<span dir="auto">${label}</span>`}</div>
      ${isNumber(number) && buttons}
    </div>
  `;
}

function historyRow(call, index) {
  return html`
    <div class="${classes("nrow", call.missed && "missed")}" style="${ix(index)}">
      <div class="t"><b class="plain">${dayLabel(call.ts)}</b>${kindLine(call)}</div>
      <span class="when">${timeOf(call.ts)}</span>
    </div>
  `;
}

/** The large buttons act on `number` itself: of a contact's numbers, it is the one that was chosen. */
export function profile(number, contact = S.book.contactOf(number)) {
  const history = historyOf(S.calls, number, contact);
  const name = contact?.n || history[0]?.name || "";
  const numbers = contact?.p ?? [];
  return html`
    <div class="profile">
      <div class="aura">${avatar(name, contact?.ph, 112, number)}</div>
      <h2 dir="auto">${name || number || T("w_unknown_number")}</h2>
      ${name && number && html`<div class="sub" dir="ltr">${number}</div>`}
      ${isNumber(number) && actions(number)}
      ${numbers.length > 0 && html`<div class="group numbers">${numbers.map(numberRow)}</div>`}
      ${history.length > 0 &&
      html`
        <h3 class="sect">${T("tab_calls")}</h3>
        <div class="group">${history.map((call, i) => historyRow(call, 2 + numbers.length + i))}</div>
      `}
    </div>
  `;
}
