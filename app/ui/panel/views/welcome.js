// The two views without a phone: waiting for the saved state, and the invitation to pair.

import { api } from "../../shared/bridge.js";
import { onClick } from "../../shared/dom.js";
import { html } from "../../shared/html.js";
import { T } from "../../shared/i18n.js";
import { waitingText } from "../../shared/storage.js";
import { S } from "../state.js";
import { shortFooter } from "./footer.js";
import { warnBox } from "./parts.js";

const logo = (alt) => html`<img src="icon.png" width="48" height="48" alt="${alt}" draggable="false" />`;

export function loadingView() {
  return html`
    <main class="unpaired-body">
      ${logo("Kavex")}
      <p>${T("w_store_ask")}</p>
    </main>
    ${shortFooter()}
  `;
}

export function unpairedView() {
  const waiting = waitingText(S.storage, false);
  return html`
    <main class="unpaired-body">
      ${logo("")}
      <h2>${T("app_name")}</h2>
      <p>${T("w_panel_pair_d")}</p>
      ${[waiting && warnBox(T(waiting)), S.storage === "lost" && warnBox(T("w_store_lost"))]}
      <button class="p-btn-pri" id="u-pair">${T(waiting ? "w_retry" : "w_panel_pair")}</button>
    </main>
    ${shortFooter()}
  `;
}

export function wireWelcome() {
  onClick("#u-pair", () => (waitingText(S.storage, false) ? api.cmd({ cmd: "storage_retry" }) : api.openMain()));
}
