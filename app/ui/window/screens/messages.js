// The Messages tab: the list of conversations.

import { avatar } from "../../shared/avatar.js";
import { when } from "../../shared/dates.js";
import { onClick, patch } from "../../shared/dom.js";
import { html } from "../../shared/html.js";
import { T } from "../../shared/i18n.js";
import { ICON } from "../../shared/icons.js";
import { searchThreads, senderName } from "../conversations.js";
import { longList } from "../long-list.js";
import { openThread } from "../navigation.js";
import { empty, head, iconButton, page, searchBox } from "../parts.js";
import { sheet } from "../sheet.js";
import { S } from "../state.js";
import { paneChat, wireChat } from "./chat.js";

// More than a row can show, and less than a long text costs to lay out.
const PREVIEW_LENGTH = 160;

function row(thread, style) {
  const { key, peer, last, date, unread } = thread;
  const name = senderName(thread, S.book);
  return html`
    <div class="row" role="button" tabindex="0" data-key="m${key}" data-peer="${peer}" style="${style}">
      ${avatar(name, S.book.photoOf(peer), 44, peer)}
      <div class="t">
        <b dir="auto">${name || peer || T("w_unknown_number")}</b>
        <span dir="auto">${last.slice(0, PREVIEW_LENGTH)}</span>
      </div>
      <div class="end">
        <span class="when">${when(date)}</span>
        ${unread > 0 && html`<span class="badge">${unread}</span>`}
      </div>
    </div>
  `;
}

function paneMessages(pane) {
  if (S.peer !== null) return paneChat(pane);
  const items = searchThreads(S.threads, S.q.messages);
  const nothing = () => empty(S.q.messages.trim() ? "search" : "messages", T("no_messages"));
  const body = items.length > 0 ? longList([{ key: "all", items }], row) : nothing();
  const newMessage = iconButton(ICON.plus, T("new_message"), html`id="newmsg"`, "fill");
  patch(pane, page([head(T("tab_messages"), newMessage), searchBox(), body]));
}

async function startConversation() {
  const peer = await sheet({ title: T("new_message"), input: T("to_name_or_number"), ok: T("w_chat_start") });
  if (peer) openThread(peer);
}

function wire() {
  onClick(".row[data-peer]", (row) => openThread(row.dataset.peer));
  onClick("#newmsg", startConversation);
  wireChat();
}

export const messagesTab = { draw: paneMessages, wire };
