// Moving between the tabs and the pages pushed over them.

import { api } from "../shared/bridge.js";
import { render } from "../shared/render.js";
import { S } from "./state.js";

/** The tabs in the order of the rail. Each has the icon of its name. */
export const TABS = [
  ["calls", "tab_calls"],
  ["contacts", "tab_contacts"],
  ["keypad", "tab_keypad"],
  ["messages", "tab_messages"],
  ["files", "tab_files"],
  ["settings", "tab_settings"],
];

/** What the page pushed over the shown tab is about, or null when the tab itself shows. */
export function pushedItem() {
  const items = { calls: S.callSel, contacts: S.contactSel, messages: S.peer, files: S.phoneOpen || null };
  return items[S.tab] ?? null;
}

/** A name for the place where the user is. */
export function viewId() {
  return JSON.stringify([S.tab, pushedItem()]);
}

/** Calls `change` and draws its result with a slide: "tab", "push" or "pop". */
export function go(kind, change) {
  if (kind === "push" && pushedItem() === null) S.mem[S.tab] = S.scrollTop;
  change();
  S.anim = kind;
  render();
}

export function goTab(tab) {
  if (tab !== S.tab && TABS.some(([id]) => id === tab)) go("tab", () => (S.tab = tab));
}

export function openCall(number) {
  go("push", () => (S.callSel = number));
}

export function openContact(id) {
  go("push", () => (S.contactSel = id));
}

/** Opens a conversation from anywhere and marks it read. */
export async function openThread(peer) {
  const thread = (await api.view("thread", peer)) ?? [];
  go("push", () => Object.assign(S, { tab: "messages", peer, thread }));
  api.cmd({ cmd: "read", peer });
}

/** Slides the pushed page away, and forgets those of the other tabs. False when there is none. */
export function goBack() {
  if (pushedItem() === null) return false;
  go("pop", () => Object.assign(S, { callSel: null, contactSel: null, peer: null, phoneOpen: false }));
  return true;
}
