// The overlay that says what a drop would do. The shell takes the dropped files, not this page.

import { $, patch } from "../../shared/dom.js";
import { html } from "../../shared/html.js";
import { T } from "../../shared/i18n.js";
import { I } from "../icons.js";
import { disconnectReasons, isConnected } from "../reach.js";
import { S } from "../state.js";

function overlay(icon, title, line) {
  return html`<div class="drop-circle">${icon}</div><b>${title}</b>${line && html`<span>${line}</span>`}`;
}

function content() {
  if (!S.link.paired) return overlay(I.files, T("w_drop"));
  if (isConnected(S)) return overlay(I.files, T("w_panel_drop_title"), T("w_panel_drop_sub"));
  return overlay(I.wifiOff, T("status_looking"), disconnectReasons(S)[0]);
}

export function setDrag(dragging) {
  const shown = dragging && S.link !== null;
  if (shown) patch($("#drop-overlay"), content());
  $("#drop-overlay").hidden = !shown;
}
