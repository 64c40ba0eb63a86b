// The pieces that several views are made of.

import { html } from "../../shared/html.js";
import { T } from "../../shared/i18n.js";
import { isNumber } from "../../shared/numbers.js";
import { I } from "../icons.js";

export function warnBox(text) {
  return html`<div class="warn-box" role="status">${I.wifiOff}<span>${text}</span></div>`;
}

/** A name in its own direction, or a bare number from left to right in every language. */
export function fmtName(label) {
  return html`<bdi dir="${isNumber(label) ? "ltr" : "auto"}">${label}</bdi>`;
}

/** The small button that calls `number`. */
export function callButton(number, name) {
  return html`
    <button
      type="button"
      class="qbtn call"
      data-dial="${number}"
      title="${T("w_call")}"
      aria-label="${T("w_panel_call_to", name)}"
    >
      ${I.phone}
    </button>
  `;
}

/** The phone's SIM cards in the order of their slots, each with a `label` that is never empty. */
export function sortedSims(link) {
  const sims = (link.bridge?.sims ?? []).map((sim) => ({ ...sim, label: sim.name || `SIM ${sim.slot + 1}` }));
  return sims.sort((a, b) => a.slot - b.slot);
}
