// The Calls tab: the phone's call log, by day.

import { avatar } from "../../shared/avatar.js";
import { groupCalls } from "../../shared/calls.js";
import { dayKey, dayLabel, timeOf } from "../../shared/dates.js";
import { onClick, patch } from "../../shared/dom.js";
import { classes, html } from "../../shared/html.js";
import { T, loc } from "../../shared/i18n.js";
import { memo } from "../../shared/memo.js";
import { digits } from "../../shared/numbers.js";
import { render } from "../../shared/render.js";
import { longList, sectionsOf } from "../long-list.js";
import { openCall } from "../navigation.js";
import { CHEVRON, backBtn, empty, head, page, searchBox } from "../parts.js";
import { S } from "../state.js";
import { kindLine, profile } from "./profile.js";

/** The calls that pass the filter and the search, with their repeats folded into one row. */
export function callRows(calls, book, query, missedOnly) {
  const text = query.trim().toLowerCase();
  const wanted = /^[\d+\s]+$/.test(text) ? digits(text) : null;
  const found = ({ name, num }) =>
    (name || book.nameOf(num) || "").toLowerCase().includes(text) ||
    (wanted !== null && digits(num).includes(wanted));
  return groupCalls(calls.filter((call) => (call.missed || !missedOnly) && (!text || found(call))));
}

const days = memo((...sources) =>
  sectionsOf(
    callRows(...sources),
    ({ call }) => dayKey(call.ts),
    ({ call }) => dayLabel(call.ts),
  ),
);

function row({ call, count }, style) {
  const name = call.name || S.book.nameOf(call.num);
  return html`
    <div
      class="${classes("row", call.missed && "missed")}"
      role="button"
      tabindex="0"
      data-key="c${call.id || call.ts}"
      data-num="${call.num}"
      style="${style}"
    >
      ${avatar(name, S.book.photoOf(call.num), 44, call.num)}
      <div class="t">
        <b class="counted">
          <bdi>${name || call.num || T("w_unknown_number")}</bdi>
          ${count > 1 && html`<span>(${count.toLocaleString(loc())})</span>`}
        </b>
        ${kindLine(call)}
      </div>
      <span class="when">${timeOf(call.ts)}</span>
      ${CHEVRON}
    </div>
  `;
}

function filters() {
  return html`
    <div class="chips">
      <button class="fbtn" data-f="all" aria-pressed="${!S.missedOnly}">${T("f_all")}</button>
      <button class="fbtn" data-f="missed" aria-pressed="${S.missedOnly}">${T("f_missed")}</button>
    </div>
  `;
}

function paneCalls(pane) {
  if (S.callSel !== null) return patch(pane, page([backBtn(T("tab_calls")), profile(S.callSel)]));
  const sections = days(S.calls, S.book, S.q.calls, S.missedOnly);
  const nothing = () => empty(S.calls.length > 0 ? "search" : "calls", T("no_calls"));
  const body = sections.length > 0 ? longList(sections, row) : nothing();
  patch(pane, page([head(T("tab_calls")), searchBox(), filters(), body]));
}

function wire() {
  onClick(".row[data-num]", (row) => openCall(row.dataset.num));
  onClick(".fbtn", (button) => {
    S.missedOnly = button.dataset.f === "missed";
    render();
  });
}

export const callsTab = { draw: paneCalls, wire };
