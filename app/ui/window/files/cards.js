// The cards of an offer and of a transfer, for the Files tab and for the bar under the phone's own files.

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
  sizeText,
  unlistedCount,
} from "../../shared/files.js";
import { classes, html } from "../../shared/html.js";
import { T } from "../../shared/i18n.js";
import { S } from "../state.js";
import { copyText } from "../toast.js";

const NAMES_LISTED = 4;
const MINUTES_FROM_SECONDS = 90;

/** The view "files", or an idle one until it has come. */
export function filesView() {
  return S.files ?? { stage: "idle", offer: null, busy: false, can_send: false };
}

/** The time left, such as "40 s" or "3 min". */
function fmtEta(seconds) {
  if (seconds >= MINUTES_FROM_SECONDS) return T("w_f_min", Math.round(seconds / 60));
  return T("w_f_sec", Math.max(seconds, 1));
}

/** The files done, the rate and the time left; empty while nothing moves. */
export function progressLine({ stage, done, count, rate, eta }) {
  if (stage !== "moving") return "";
  const progress = T("w_f_progress", done, count, sizeText(rate));
  return eta ? `${progress} · ${T("w_f_left", fmtEta(eta))}` : progress;
}

function card({ key, tone, title, body, buttons }) {
  return html`
    <div class="${classes("group fcard", tone)}" data-key="${key}">
      <h3>${title}</h3>
      ${body}
      <div class="frow">${buttons}</div>
    </div>
  `;
}

function button(id, cmd, label, look) {
  return html`<button class="${classes("btn", look)}" id="${id}" data-cmd="${cmd}">${label}</button>`;
}

const stopButton = () => button("fstop", "files_cancel", T("w_f_stop"));
const closeButton = () => button("fok", "files_reset", T("w_f_close"), "primary");

function names(files) {
  const listed = files.names.slice(0, NAMES_LISTED);
  const more = listed.length > 0 ? unlistedCount(files, listed.length) : 0;
  const line = ({ n, s }) => html`<div class="fname"><bdi>${n}</bdi><b dir="ltr">${fmtBytes(s)}</b></div>`;
  return html`
    <div class="fnames">
      ${listed.map(line)}${more > 0 && html`<div class="fname more"><bdi dir="ltr">+${more}</bdi></div>`}
    </div>
  `;
}

function hotspotBox({ ssid, pass }) {
  return html`
    <div class="fjoin">
      <b>${T("w_f_join_t")}</b>
      <p>${T("w_f_join_d")}</p>
      <div class="fkv"><span>${T("w_f_ssid")}</span><code><bdi dir="ltr">${ssid}</bdi></code></div>
      <div class="fkv">
        <span>${T("w_f_pass")}</span><code><bdi dir="ltr">${pass}</bdi></code>
        <button class="btn" id="fcopy">${T("w_f_copy")}</button>
      </div>
    </div>
  `;
}

function running(files) {
  const { stage, join, percent } = files;
  const title = directionText(files);
  const body = html`
    ${[names(files), stage === "joining" && join && hotspotBox(join)]}
    <div class="fbar" role="progressbar" aria-label="${title}" aria-valuenow="${percent}">
      <i style="${barWidth(files)}"></i>
    </div>
    <div class="frow2">
      <span class="fmeta">${progressLine(files)}</span><span class="fpct" dir="ltr">${percent}%</span>
    </div>
    ${stage === "paused" && html`<p class="fhint">${T("w_f_paused")}</p>`}
  `;
  return { title, body, buttons: stopButton() };
}

function done(files) {
  const outcome = files.gone > 0 ? `${doneText(files)} ${T("w_b_gone", files.gone)}` : doneText(files);
  const show = files.recv && html`<button class="btn" id="fshow">${T("w_f_show")}</button>`;
  const body = [html`<p>${outcome}</p>`, names(files)];
  return { tone: "ok", title: T("w_f_done"), body, buttons: [show, closeButton()] };
}

function failed({ err, pick }) {
  const body = html`<p>${fileErr(err, pick)}</p>`;
  return { tone: "bad", title: T("w_f_failed"), body, buttons: closeButton() };
}

const STAGES = new Map([
  ["asking", () => ({ title: T("w_f_asking"), buttons: stopButton() })],
  ["joining", running],
  ["moving", running],
  ["paused", running],
  ["done", done],
  ["failed", failed],
]);

/** The card of the transfer that runs or has just ended, or null. */
export function fileCard(files) {
  const describe = STAGES.get(files.stage);
  return describe ? card({ key: "transfer", ...describe(files) }) : null;
}

/** The card of the offer that Accept would take, or null. */
export function offerCard(files) {
  const offer = openOffer(files);
  if (!offer) return null;
  const buttons = [
    button("fno", "files_decline", T("w_f_decline")),
    button("fyes", "files_accept", T("w_f_accept"), "primary"),
  ];
  return card({ key: "offer", title: T("w_f_offer_t"), body: html`<p>${offerText(offer)}</p>`, buttons });
}

export function wireCards() {
  onClick("#fshow", () => api.filesShow(S.files.saved[0]));
  onClick("#fcopy", () => copyText(S.files.join.pass, T("w_f_done")));
}
