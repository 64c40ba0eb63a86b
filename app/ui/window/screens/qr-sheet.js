// The QR code for Android's wireless debugging, shown at the phone's request.

import { api } from "../../shared/bridge.js";
import { $, onClick, patch } from "../../shared/dom.js";
import { classes, html } from "../../shared/html.js";
import { T } from "../../shared/i18n.js";
import { memo } from "../../shared/memo.js";
import { S } from "../state.js";

// The light border that a scanner needs, in modules.
const QUIET_ZONE = 4;
const MARKS = new Map([
  ["paired", "✓"],
  ["failed", "!"],
]);

/** The drawing of a code from its rows, in which "1" is a dark module. */
export const qrSvg = memo((rows) => {
  const square = (x, y) => `M${x + QUIET_ZONE} ${y + QUIET_ZONE}h1v1h-1z`;
  const squares = rows.flatMap((row, y) => [...row].map((module, x) => (module === "1" ? square(x, y) : "")));
  const side = rows.length + 2 * QUIET_ZONE;
  return html`
    <svg viewBox="0 0 ${side} ${side}" role="img" aria-label="QR"><path d="${squares}" fill="#000" /></svg>
  `;
});

function explanation({ stage, wireless, button }) {
  if (stage === "waiting") return html`<p>${T("w_qr_steps", wireless, button)}</p>`;
  if (stage === "paired") return html`<p class="state ok">${T("w_qr_paired")}</p>`;
  return html`<p class="state bad">${T("w_qr_failed")}</p>`;
}

function qrSheet(view) {
  return html`
    <div class="${classes("qrsheet", view.stage !== "waiting" && "done")}">
      <h2>${T("w_qr_title")}</h2>
      <div class="qrwrap">
        <div class="qrcode">${qrSvg(view.rows)}</div>
        <div class="tick ${view.stage}">${MARKS.get(view.stage)}</div>
      </div>
      ${explanation(view)}
      <button class="btn" id="qrclose">${T("close")}</button>
    </div>
  `;
}

export function renderAdbQr() {
  const shown = S.adbqr?.rows?.length > 0;
  $("#adbqr").hidden = !shown;
  patch($("#adbqr"), shown ? qrSheet(S.adbqr) : "");
}

export function wireQrSheet() {
  onClick("#qrclose", () => api.cmd({ cmd: "adb_qr_close" }));
}
