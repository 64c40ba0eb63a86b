// The newest calls and conversations, and the marking of the missed calls among them as seen.

import { avatar } from "../../shared/avatar.js";
import { api } from "../../shared/bridge.js";
import { groupCalls, kindIcon, kindText } from "../../shared/calls.js";
import { when } from "../../shared/dates.js";
import { onClick } from "../../shared/dom.js";
import { classes, html } from "../../shared/html.js";
import { T, numFmt } from "../../shared/i18n.js";
import { memo } from "../../shared/memo.js";
import { dialable, hasLetter } from "../../shared/numbers.js";
import { render } from "../../shared/render.js";
import { S } from "../state.js";
import { callButton, fmtName } from "./parts.js";
import { replyButton, replyLine } from "./reply.js";

const RECENT_LIMIT = 5;
const AVATAR_PX = 34;

const FILTERS = new Map([
  ["all", { label: "f_all", nothing: "w_panel_empty" }],
  ["calls", { label: "tab_calls", nothing: "no_calls" }],
  ["messages", { label: "tab_messages", nothing: "no_messages" }],
]);

const SPACER = html`<span class="qbtn-spacer"></span>`;

let filter = "all";
let callsSeenSig = "";

/**
 * The newest of {time, group} and {time, thread}. Of two at the same time the call comes first. One
 * without a time counts as the oldest: a missing time would leave the sort without an order.
 */
export function recentItems(calls, threads, shown) {
  const groups = shown === "messages" ? [] : groupCalls(calls);
  const items = [
    ...groups.map((group) => ({ time: group.call.ts || 0, group })),
    ...(shown === "calls" ? [] : threads).map((thread) => ({ time: thread.date || 0, thread })),
  ];
  return items.sort((a, b) => b.time - a.time).slice(0, RECENT_LIMIT);
}

const newest = memo(recentItems);
const shownItems = () => newest(S.calls, S.threads, filter);

function row({ key, missed, opens, face, name, badge, time, detail, action, below }) {
  return html`
    <li class="${classes("r-item", missed && "missed")}" data-key="${key}">
      <div class="r-row">
        <button class="r-open" ${opens}>
          ${face}
          <span class="r-text">
            <span class="r-top">
              <span class="r-name">${fmtName(name)}</span>${badge}<span class="r-time">${when(time)}</span>
            </span>
            <span class="r-sub">${detail}</span>
          </span>
        </button>
        ${action || SPACER}
      </div>
      ${below}
    </li>
  `;
}

function callRow({ call, count }) {
  const { num } = call;
  const contactName = call.name || S.book.nameOf(num);
  const name = contactName || num || T("w_unknown_number");
  return row({
    key: `c${call.id}`,
    missed: call.missed,
    opens: html`data-open-tab="calls"`,
    face: avatar(contactName, S.book.photoOf(num), AVATAR_PX, num),
    name,
    time: call.ts,
    detail: html`${kindIcon(call)}<span>${kindText(call)}${count > 1 && ` (${numFmt(count)})`}</span>`,
    action: dialable(num) && callButton(num, name),
  });
}

function threadRow(thread) {
  const { peer, unread } = thread;
  const contactName = thread.name || S.book.nameOf(peer);
  const name = contactName || peer;
  const answerable = thread.can_reply && dialable(peer) !== "";
  return row({
    key: `m${thread.key}`,
    opens: html`data-open-tab="messages" data-open-peer="${peer}"`,
    face: avatar(contactName || (hasLetter(peer) ? peer : ""), S.book.photoOf(peer), AVATAR_PX, peer),
    name,
    badge: unread > 0 && html`<span class="ubadge">${numFmt(unread)}</span>`,
    time: thread.date,
    detail: html`<bdi>${thread.last}</bdi>`,
    action: answerable && replyButton(thread, name),
    below: answerable && replyLine(thread, name),
  });
}

function filterButton([id, { label }]) {
  const missed = id === "calls" ? S.missed : 0;
  const badge = missed > 0 && html`<span class="ubadge missed">${numFmt(missed)}</span>`;
  return html`<button data-filter="${id}" aria-pressed="${id === filter}">${T(label)}${badge}</button>`;
}

export function recents() {
  const rows = shownItems().map(({ group, thread }) => (group ? callRow(group) : threadRow(thread)));
  const list = html`<ul class="r-list" role="list">${rows}</ul>`;
  const nothing = html`<div class="r-empty">${T(FILTERS.get(filter).nothing)}</div>`;
  const title = T("w_panel_recent");
  return html`
    <div class="sec-bar">
      <h3 class="sec-title">${title}</h3>
      <div class="ftabs" role="group" aria-label="${title}">${[...FILTERS].map(filterButton)}</div>
    </div>
    <div class="p-card" data-key="recents">${rows.length > 0 ? list : nothing}</div>
  `;
}

/** To follow each drawing of the list: missed calls are seen once the user has all of them in view. */
export function markCallsSeen() {
  if (S.missed === 0) callsSeenSig = "";
  if (S.missed === 0 || !S.open || S.openedByRing) return;
  const inView = shownItems().reduce((sum, { group }) => sum + (group?.unseen ?? 0), 0);
  const signature = [S.missed, filter, S.calls[0]?.id].join(":");
  if (inView < S.missed || signature === callsSeenSig) return;
  callsSeenSig = signature;
  api.cmd({ cmd: "calls_seen" });
}

export function wireRecents() {
  onClick("[data-filter]", (button) => {
    filter = button.dataset.filter;
    render();
  });
}
