// The two views without a phone: waiting for the saved state, and the invitation to pair.

import { api } from "../../shared/bridge.js";
import { onClick } from "../../shared/dom.js";
import { html } from "../../shared/html.js";
import { T } from "../../shared/i18n.js";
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
  const locked = S.storage === "locked";
  return html`
    <main class="unpaired-body">
      ${logo("")}
      <h2>${T("app_name")}</h2>
      <p>${T("w_panel_pair_d")}</p>
      ${[locked && warnBox(T("w_store_locked")), S.storage === "lost" && warnBox(T("w_store_lost"))]}
      <button class="p-btn-pri" id="u-pair">${T(locked ? "w_retry" : "w_panel_pair")}</button>
    </main>
    ${shortFooter()}
  `;
}

export function wireWelcome() {
  onClick("#u-pair", () => (S.storage === "locked" ? api.cmd({ cmd: "storage_retry" }) : api.openMain()));
}
