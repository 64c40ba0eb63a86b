// The head of the two paired views: the phone's name, its link, its battery and its SIM cards.

import { classes, html } from "../../shared/html.js";
import { T, numFmt, pctStr } from "../../shared/i18n.js";
import { nearbyPathText } from "../../shared/link.js";
import { I } from "../icons.js";
import { sortedSims } from "./parts.js";

const LOW_BAT = 20;
const BARS = [1, 2, 3, 4];

function device({ bridge }, tone, status) {
  return html`
    <div class="p-dev">
      <h2 class="p-dev-name"><bdi>${bridge?.model || bridge?.name || T("sim_phone")}</bdi></h2>
      <div class="${classes("p-status-line", tone)}"><i></i><span>${status}</span></div>
    </div>
  `;
}

function batteryDrawing(level) {
  const width = Math.max(2, Math.round((level / 100) * 12));
  return html`
    <svg class="bat-cell" viewBox="0 0 20 12" aria-hidden="true">
      <rect class="bat-case" x="0.8" y="1.4" width="15.6" height="9.2" rx="2.4" />
      <rect class="bat-fill" x="2.6" y="3.2" width="${width}" height="5.6" rx="1.1" />
      <rect class="bat-tip" x="17.6" y="4.1" width="1.6" height="3.8" rx="0.8" />
    </svg>
  `;
}

/** The battery's pill, or nothing when the phone reports no level that can be one. */
function batteryPill({ battery, charging }) {
  if (battery === null || battery < 0 || battery > 100) return null;
  const level = Math.round(battery);
  const label = T("battery", numFmt(level)) + (charging ? `, ${T("w_panel_charging")}` : "");
  const look = charging ? "charging" : level <= LOW_BAT && "low";
  return html`
    <div class="${classes("bat-pill", look)}" role="img" aria-label="${label}">
      ${charging && I.bolt}<span>${pctStr(level)}</span>${batteryDrawing(level)}
    </div>
  `;
}

/** A SIM's bars. An unknown signal shows none, since four empty bars would say that there is no signal. */
function signal({ label, sig, ns }) {
  if (ns) return html`<span class="sim-ns">${T("w_panel_no_service")}</span>`;
  if (sig !== 0 && !BARS.includes(sig)) return null;
  const spoken = T("w_panel_signal_bars", label, numFmt(sig));
  return html`
    <span class="${classes("sig", sig <= 1 && "weak")}" role="img" aria-label="${spoken}">
      ${BARS.map((bar) => html`<i class="${classes(bar <= sig && "on")}"></i>`)}
    </span>
  `;
}

function simStrip(sims) {
  if (sims.length === 0) return null;
  const pill = (sim) => html`
    <div class="sim-pill">
      <span class="sim-num" aria-hidden="true">${numFmt(sim.slot + 1)}</span>
      <bdi class="sim-name">${sim.label}</bdi>${signal(sim)}
    </div>
  `;
  return html`<div class="${classes("sim-strip", sims.length === 1 && "one")}">${sims.map(pill)}</div>`;
}

export function connectedHeader(link) {
  const connected = [T("w_panel_connected"), nearbyPathText(link.path)].filter(Boolean).join(" · ");
  const phone = link.gate ? device(link, "ok", connected) : device(link, "", T("gate_waiting"));
  return html`
    <header class="p-head">
      <div class="p-top">${phone}${link.bridge && batteryPill(link.bridge)}</div>
      ${simStrip(sortedSims(link))}
    </header>
  `;
}

/** The battery and the signal of the last session are left out: they may be hours old. */
export function searchingHeader(link) {
  const status = T(link.phase === "connected" ? "status_connecting" : "status_looking");
  return html`<header class="p-head"><div class="p-top">${device(link, "warn", status)}</div></header>`;
}
