// The two views with a paired phone: looking for it, and connected to it.

import { api } from "../../shared/bridge.js";
import { onClick } from "../../shared/dom.js";
import { html } from "../../shared/html.js";
import { T } from "../../shared/i18n.js";
import { waitingText } from "../../shared/storage.js";
import { I } from "../icons.js";
import { disconnectReasons } from "../reach.js";
import { S } from "../state.js";
import { dialForm } from "./dial.js";
import { filesCard } from "./files-card.js";
import { fullFooter } from "./footer.js";
import { connectedHeader, searchingHeader } from "./header.js";
import { warnBox } from "./parts.js";
import { recents } from "./recents.js";

// Someone who lives in the panel alone would otherwise never hear of a new version.
function updateRow() {
  if (!S.native.update) return null;
  const text = `${T("w_update_t", S.native.update)} ${T("w_update_btn")}`;
  return html`<button class="drop-hint" data-update>${text}</button>`;
}

function dropHint() {
  return html`<button class="drop-hint" id="p-pick">${I.files}${T("w_panel_drop_hint")}</button>`;
}

function phoneFiles() {
  return html`
    <button class="drop-hint phone" id="p-phone" data-open-tab="phone_files">${T("w_b_open")}</button>
  `;
}

export function searchingView() {
  return html`
    ${searchingHeader(S.link)}
    <main class="p-body" id="p-body">${[updateRow(), disconnectReasons(S).map(warnBox)]}</main>
    ${fullFooter()}
  `;
}

export function connectedView() {
  const card = S.files && filesCard(S.files);
  const unsaved = waitingText(S.storage, true);
  const blocks = [
    updateRow(),
    unsaved && warnBox(T(unsaved)),
    S.notice && html`<div class="p-toast" role="status">${S.notice}</div>`,
    dialForm(),
    card,
    recents(),
    S.files?.can_send && [!card && dropHint(), phoneFiles()],
  ];
  return html`
    ${connectedHeader(S.link)}
    <main class="p-body" id="p-body">${blocks}</main>
    ${fullFooter()}
  `;
}

export function wirePaired() {
  onClick("#p-pick", () => {
    // The dialog would take the keyboard and the panel hide. Some window managers keep the keyboard from
    // a dialog that a panel still holding it opened, so the panel steps aside first.
    api.hide();
    api.filesPick();
  });
  onClick("[data-update]", () => {
    api.updateOpen();
    api.hide();
  });
}
