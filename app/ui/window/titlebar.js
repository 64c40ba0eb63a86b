// The strip by which the window is moved. On a Mac the system draws the window's buttons over it.

import { MAC, api } from "../shared/bridge.js";
import { $, on, onClick, patch } from "../shared/dom.js";
import { html } from "../shared/html.js";
import { T } from "../shared/i18n.js";
import { ICON } from "../shared/icons.js";

const NAME = html`<span class="name">Kavex</span>`;

function windowButton(command, label, icon) {
  return html`<button data-window="${command}" title="${label}" aria-label="${label}">${icon}</button>`;
}

function ownBar() {
  return html`
    <img src="icon.png" alt="" draggable="false" />
    ${NAME}${windowButton("window_minimize", T("w_min"), ICON.minimise)}
    ${windowButton("window_hide", T("w_hide_tray"), ICON.close)}
  `;
}

export function mountTitlebar() {
  $("#titlebar").hidden = false;
  patch($("#titlebar"), MAC ? NAME : ownBar());
}

export function wireTitlebar() {
  onClick("[data-window]", (button) => api.windowDo(button.dataset.window));
  on("mousedown", "#titlebar", (_, event) => {
    if (event.button !== 0 || event.target.closest("button")) return;
    event.preventDefault();
    api.startDragging();
  });
}
