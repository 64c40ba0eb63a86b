// The words of the tray menu and of the notifications. The shell draws those, in the language that only
// this page knows.

import { api } from "../shared/bridge.js";
import { T } from "../shared/i18n.js";
import { linkStatus } from "./parts.js";
import { S } from "./state.js";

/** The key of the text behind each of the shell's labels. The shell fills the placeholders itself. */
const LABELS = {
  open: "app_name",
  quit: "w_quit",
  incoming: "call_in",
  in_call: "w_tray_in_call",
  answer: "answer_call",
  decline: "decline",
  end: "end_call",
  mute: "mute",
  calls: "tab_calls",
  keypad: "tab_keypad",
  messages: "tab_messages",
  settings: "tab_settings",
  dnd: "w_mute_notifs",
  autostart: "w_autostart",
  menu_bar_only: "w_menu_bar_only",
  new_msgs: "w_tray_new_msgs",
  missed_n: "w_tray_missed",
  missed: "missed_call",
  reply: "reply",
  reply_hint: "w_reply_hint",
  call_back: "call_back",
  mark_read: "mark_read",
  update: "w_update_t",
  update_btn: "w_update_btn",
};

let nativeSig = "";

/** Hands the labels to the shell when one of them changed. */
export function syncNative() {
  const labels = { status: S.link.paired ? linkStatus().text : T("app_name") };
  for (const [label, key] of Object.entries(LABELS)) labels[label] = T(key);
  const signature = JSON.stringify(labels);
  if (signature === nativeSig) return;
  nativeSig = signature;
  api.native(labels);
}
