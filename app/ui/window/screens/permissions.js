// The one-time page that asks for notifications and the microphone, and its rows, which Settings repeats.

import { api } from "../../shared/bridge.js";
import { onClick, patch } from "../../shared/dom.js";
import { classes, html } from "../../shared/html.js";
import { T } from "../../shared/i18n.js";
import { ICON } from "../../shared/icons.js";
import { render } from "../../shared/render.js";
import { anyPermBad, closePermPage, permBad, permPageShown, readNative } from "../native.js";
import { settingRow } from "../parts.js";
import { S } from "../state.js";
import { toast } from "../toast.js";
import { welcomePage } from "./onboarding.js";

// The rights whose prompt the user has not answered yet. They may never, so each waits on its own.
const pending = new Set();

// A notification prompt is easy to miss, so a second press leads to the system's settings.
const leadsToSettings = (right) =>
  S.native?.[right] === "denied" || (right === "notif" && pending.has(right));
const canRequest = (right) => permBad(S.native?.[right]) && !(right === "mic" && pending.has(right));

function notificationHint() {
  if (pending.has("notif") && S.native.notif !== "granted") return T("w_perm_banner");
  return S.native?.notif === "denied" ? T("w_notif_denied_mac") : "";
}

function micHint() {
  if (S.native.mic === "denied") return T("w_mic_denied_mac");
  return S.native.mic_input === false ? T("w_mic_missing_mac") : "";
}

function permissionButton(right, onPermPage) {
  const granted = S.native?.[right] === "granted";
  const label = granted ? "✓" : leadsToSettings(right) ? T("w_perm_open") : T("w_allow");
  return html`
    <button
      class="${classes("btn", granted ? "granted" : onPermPage && "primary")}"
      id="${onPermPage ? `perm-${right}` : right}"
      data-right="${right}"
      ${!canRequest(right) && "disabled"}
    >
      ${label}
    </button>
  `;
}

export function notificationRow(onPermPage = false) {
  return settingRow({
    colour: "orange",
    icon: ICON.bell,
    title: T("w_notif_ask"),
    note: notificationHint() || (onPermPage && T("w_perm_notif_why")),
    control: permissionButton("notif", onPermPage),
  });
}

/** Nothing where the system has no such right. */
export function microphoneRow(onPermPage = false) {
  if (!S.native?.mic || S.native.mic === "unsupported") return null;
  return settingRow({
    colour: "green",
    icon: ICON.mic,
    title: T("w_perm_mic"),
    note: micHint() || (onPermPage && T("w_perm_mic_why")),
    control: permissionButton("mic", onPermPage),
  });
}

export function renderPerms(app) {
  permPageShown();
  const settled = !anyPermBad();
  const content = html`
    <div class="group">${notificationRow(true)}${microphoneRow(true)}</div>
    <p class="note">${T("w_perm_net")}</p>
    <button class="${classes("btn", settled && "primary")}" id="perm-done">
      ${settled ? T("w_perm_done") : T("w_perm_later")}
    </button>
  `;
  patch(app, welcomePage("permissions", T("w_perm_title"), T("w_perm_sub"), content));
}

async function requestPermission(right) {
  const openSettings = leadsToSettings(right);
  if (!openSettings) pending.add(right);
  render();
  try {
    await (right === "mic" ? api.requestMic(openSettings) : api.requestNotifications(openSettings));
    await readNative();
  } catch {
    toast(right === "mic" ? T("w_mic_blocked_mac") : T("w_notif_denied_mac"));
  }
  if (!openSettings) pending.delete(right);
  render();
}

export function wirePermissions() {
  onClick("[data-right]", (button) => requestPermission(button.dataset.right));
  onClick("#perm-done", closePermPage);
}
