// The strip by which the window is moved. On a Mac the system draws the window's buttons over it.

import { MAC, api } from "../shared/bridge.js";
import { $, on, onClick, patch } from "../shared/dom.js";
import { html } from "../shared/html.js";
import { T } from "../shared/i18n.js";
import { ICON } from "../shared/icons.js";
import { S } from "./state.js";

const NAME = html`<span class="name">Kavex</span>`;

function windowButton(command, label, icon) {
  return html`<button data-window="${command}" title="${label}" aria-label="${label}">${icon}</button>`;
}

// Without a tray there is no icon to bring the window back by, so the shell only minimises it.
function closeLabel() {
  return S.native?.tray === false ? T("w_hide_taskbar") : T("w_hide_tray");
}

function ownBar() {
  return html`
    <img src="icon.png" alt="" draggable="false" />
    ${NAME}${windowButton("window_minimize", T("w_min"), ICON.minimise)}
    ${windowButton("window_hide", closeLabel(), ICON.close)}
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
