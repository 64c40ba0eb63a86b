// The one card for files: the phone's offer, else the transfer that runs or has just ended.

import { api } from "../../shared/bridge.js";
import { onClick } from "../../shared/dom.js";
import {
  barWidth,
  directionText,
  doneText,
  fileErr,
  fmtBytes,
  offerText,
  openOffer,
  unlistedCount,
} from "../../shared/files.js";
import { classes, html } from "../../shared/html.js";
import { T, pctStr } from "../../shared/i18n.js";
import { I } from "../icons.js";
import { S } from "../state.js";

function card({ tone, title, line, beside, below, buttons }) {
  return html`
    <div class="${classes("p-card ft-card", tone)}" data-key="files">
      <div class="ft-top">
        <span class="ft-ico">${I.files}</span>
        <div class="ft-t"><b id="ft-title">${title}</b><span id="ft-meta">${line}</span></div>
        ${beside}
      </div>
      ${below}${buttons && html`<div class="ft-btns">${buttons}</div>`}
    </div>
  `;
}

function button(id, cmd, label, look) {
  return html`<button class="${classes("ft-btn", look)}" id="${id}" data-cmd="${cmd}">${label}</button>`;
}

const stopButton = () => button("ft-stop", "files_cancel", T("w_f_stop"));
const closeButton = () => button("ft-ok", "files_reset", T("w_f_close"), "pri");

function offered(offer) {
  const buttons = [
    button("ft-no", "files_decline", T("w_f_decline")),
    button("ft-yes", "files_accept", T("w_f_accept"), "pri"),
  ];
  return { title: T("w_f_offer_t"), line: offerText(offer), buttons };
}

// Only the name gives way when the line is too long.
function runningLine(files) {
  if (files.names.length === 0) return null;
  const more = unlistedCount(files, 1);
  return html`
    <span class="ft-line">
      <bdi class="ft-name">${files.names[0].n}</bdi>${more > 0 && html`<bdi dir="ltr">+${more}</bdi>`}
      ${files.rate > 0 && html`<span>·</span><bdi dir="ltr">${fmtBytes(files.rate)}/s</bdi>`}
    </span>
  `;
}

function hotspot(join) {
  const pair = (label, value) =>
    value && html`<div class="ft-kv"><span>${label}</span><code dir="ltr">${value}</code></div>`;
  return html`
    <p class="ft-note">${T("w_f_join_t")}</p>
    ${[pair(T("w_f_ssid"), join?.ssid), pair(T("w_f_pass"), join?.pass)]}
    <div class="ft-btns">
      <button class="ft-btn" id="ft-open" data-open-tab="files">${T("w_panel_open")}</button>
    </div>
  `;
}

function running(files) {
  const below = html`
    <div class="ft-bar"><i id="ft-fill" style="${barWidth(files)}"></i></div>
    ${files.stage === "paused" && html`<p class="ft-note">${T("w_f_paused")}</p>`}
    ${files.stage === "joining" && hotspot(files.join)}
  `;
  const title = `${directionText(files)} · ${pctStr(files.percent)}`;
  return { title, line: runningLine(files), beside: stopButton(), below };
}

function done(files) {
  const outcome = { tone: "ok", title: T("w_f_done"), line: doneText(files) };
  if (!files.recv || files.saved.length === 0) return { ...outcome, beside: closeButton() };
  const show = html`<button class="ft-btn" id="ft-show">${T("w_f_show")}</button>`;
  return { ...outcome, buttons: [show, closeButton()] };
}

function failed({ err, pick }) {
  return { tone: "bad", title: T("w_f_failed"), line: fileErr(err, pick), beside: closeButton() };
}

const STAGES = new Map([
  ["asking", () => ({ title: T("w_f_asking"), beside: stopButton() })],
  ["joining", running],
  ["moving", running],
  ["paused", running],
  ["done", done],
  ["failed", failed],
]);

/** The card for the view "files", or null when there is nothing to show. */
export function filesCard(files) {
  const offer = openOffer(files);
  const content = offer ? offered(offer) : STAGES.get(files.stage)?.(files);
  return content ? card(content) : null;
}

export function wireFilesCard() {
  onClick("#ft-show", () => api.filesShow(S.files.saved[0]));
}
