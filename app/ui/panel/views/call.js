// The view of a call, which takes the panel over from the first ring until the call is gone.

import { avatar } from "../../shared/avatar.js";
import { api } from "../../shared/bridge.js";
import { failureText, progressText, secondsOf } from "../../shared/calls.js";
import { onClick } from "../../shared/dom.js";
import { fmtDuration } from "../../shared/duration.js";
import { classes, html } from "../../shared/html.js";
import { T } from "../../shared/i18n.js";
import { nearbyPathText } from "../../shared/link.js";
import { render } from "../../shared/render.js";
import { callStage } from "../click-guard.js";
import { I } from "../icons.js";
import { S } from "../state.js";
import { fullFooter } from "./footer.js";
import { fmtName } from "./parts.js";

// The engine reports the time too; this keeps the clock going when it is busy.
const CLOCK_MS = 1000;

let clock = null;

function viaText(ringing) {
  if (ringing) return T("incoming_via");
  const path = nearbyPathText(S.link.path);
  return path ? `${path} · ${T("sim_phone")}` : T("via_sim_phone");
}

function stateLine(call) {
  const words = progressText(call, T("ringing_progress"));
  if (words) return html`<div class="c-sub" id="p-call-time" dir="auto">${words}</div>`;
  const time = fmtDuration(secondsOf(call, Date.now()), 2);
  return html`<div class="c-timer" id="p-call-time" dir="ltr">${time}</div>`;
}

function warnings(call, stage) {
  const texts = [
    stage === "ended" && call.err && failureText(call.err),
    call.no_audio !== null && T("audio_unavailable"),
    stage === "live" && !call.muted && S.micWarning && T(S.micWarning),
  ];
  return texts.filter(Boolean).map((text) => html`<div class="c-warn" role="alert">${text}</div>`);
}

function ringingButtons() {
  return html`
    <div class="call-btns">
      <button class="c-btn ans" id="c-ans" data-cmd="answer">${I.phone}${T("answer_call")}</button>
      <button class="c-btn dec" id="c-dec" data-cmd="hangup">${I.end}${T("decline")}</button>
    </div>
  `;
}

function liveButtons({ muted }) {
  const label = T(muted ? "w_mute_on" : "mute");
  return html`
    <div class="call-btns">
      <button class="c-btn mute" id="c-mute" aria-pressed="${muted}">${I.micoff}${label}</button>
      <button class="c-btn dec" id="c-end" data-cmd="hangup">${I.end}${T("end_call")}</button>
    </div>
  `;
}

function heardQuestion() {
  return html`
    <p class="c-sub c-ask">${T("heard_q")}</p>
    <div class="call-btns">
      <button class="c-btn mute" id="c-hyes">${T("heard_yes")}</button>
      <button class="c-btn mute" id="c-hno">${T("no")}</button>
    </div>
  `;
}

function buttons(call, stage) {
  if (stage === "ringing") return ringingButtons();
  return stage === "live" ? liveButtons(call) : call.ask && heardQuestion();
}

export function callView() {
  const { call, book } = S;
  const { number } = call;
  const stage = callStage(call);
  const ringing = stage === "ringing";
  const name = call.name || book.nameOf(number);
  return html`
    <main class="call-stage">
      <div class="${classes("c-via", ringing && "ring-dot")}"><i></i><span>${viaText(ringing)}</span></div>
      <div class="${classes("call-ring", ringing && "ringing")}">
        ${avatar(name, book.photoOf(number), 58, number)}
      </div>
      <h2>${fmtName(name || number || T("w_unknown_number"))}</h2>
      ${name && number && name !== number && html`<div class="c-num" dir="ltr">${number}</div>`}
      ${[stateLine(call), warnings(call, stage), buttons(call, stage)]}
    </main>
    ${fullFooter()}
  `;
}

/** Runs the page's own timer for as long as a call is shown. */
export function keepClock(shown) {
  if (shown) {
    clock ??= setInterval(render, CLOCK_MS);
  } else {
    clearInterval(clock);
    clock = null;
  }
}

export function wireCall() {
  onClick("#c-mute", () => api.cmd({ cmd: "mute", on: !S.call.muted }));
  onClick("#c-hyes", () => api.cmd({ cmd: "heard", ok: true }));
  onClick("#c-hno", () => api.cmd({ cmd: "heard", ok: false }));
}
