// The Files tab: sending files to the phone, taking those it offers, and the way into its own.

import { api } from "../../shared/bridge.js";
import { $, onClick, patch } from "../../shared/dom.js";
import { classes, html } from "../../shared/html.js";
import { T } from "../../shared/i18n.js";
import { ICON } from "../../shared/icons.js";
import { render } from "../../shared/render.js";
import { go } from "../navigation.js";
import { CHEVRON, hintBar, page, statusChip } from "../parts.js";
import { S } from "../state.js";
import { panePhone, wireBrowsing } from "./browse.js";
import { fileCard, filesView, offerCard, wireCards } from "./cards.js";

export { phoneChanged, phoneSay } from "./browse.js";

function browsingEntry({ can_send }) {
  return html`
    <button class="group srow phopen" id="phopen" ${!can_send && "disabled"}>
      <span class="tile indigo">${ICON.image}</span>
      <span class="t">${T("w_b_open")}<small>${T("w_b_open_d")}</small></span>
      ${CHEVRON}
    </button>
  `;
}

function dropZone({ can_send }) {
  return html`
    <div class="${classes("fhero", can_send && "ready")}" id="fdrop">
      <div class="halo">${ICON.files}</div>
      <div class="big">${T("w_f_hero")}</div>
      <p>${T("w_f_drop")}</p>
      <button class="btn primary" id="fchoose" ${!can_send && "disabled"}>${T("w_f_choose")}</button>
    </div>
    <p class="fnote">${T("w_f_note")}</p>
    ${S.link.gate && !can_send && html`<div class="info">${T("w_f_old")}</div>`}
  `;
}

function paneFiles(pane) {
  if (S.phoneOpen) return panePhone(pane);
  const files = filesView();
  const cards = [offerCard(files), fileCard(files)].filter(Boolean);
  const content = html`
    <div class="head"><h1 class="title">${T("tab_files")}</h1></div>
    <div class="status">${statusChip()}</div>
    ${[hintBar(), cards, browsingEntry(files), cards.length === 0 && dropZone(files)]}
  `;
  patch(pane, page(content));
}

/** Follows a change of the view "files". All that shows of it on another tab is the mark on the rail. */
export function filesChanged() {
  const marked = $('[data-tab="files"] .dot') !== null;
  if (S.tab === "files" || marked !== Boolean(S.files?.offer)) render();
}

function wire() {
  onClick("#fdrop.ready", api.filesPick);
  onClick("#phopen", () => go("push", () => (S.phoneOpen = true)));
  wireCards();
  wireBrowsing();
}

export const filesTab = { draw: paneFiles, wire };
