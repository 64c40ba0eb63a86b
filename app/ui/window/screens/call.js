// The call screen, which covers the window from a call's first ring to its end.

import { avatar } from "../../shared/avatar.js";
import { api } from "../../shared/bridge.js";
import { failureText, progressText, secondsOf } from "../../shared/calls.js";
import { $, onClick, patch } from "../../shared/dom.js";
import { classes, html } from "../../shared/html.js";
import { T } from "../../shared/i18n.js";
import { ICON } from "../../shared/icons.js";
import { pathText } from "../../shared/link.js";
import { S } from "../state.js";
import { KEYS } from "./keypad.js";

let callKeypad = false;
// The engine reports the time too; this keeps the clock going when it is busy.
let clock = null;

/** Seconds as minutes and seconds. There is no field for hours. */
export function fmt(seconds) {
  const twoDigits = (number) => String(number).padStart(2, "0");
  return `${twoDigits(Math.floor(seconds / 60))}:${twoDigits(seconds % 60)}`;
}

/** How far the call has got, or how long it has lasted. */
export function callState(call, now = Date.now()) {
  return progressText(call, T("call_in")) ?? fmt(secondsOf(call, now));
}

function ctrl(id, icon, label, look) {
  return html`
    <button class="${classes("ctrl", look)}" id="${id}">
      <span class="c">${icon}</span><span>${label}</span>
    </button>
  `;
}

function ringingControls() {
  return html`
    <div class="ctrls" data-dock>
      ${ctrl("decline", ICON.end, T("decline"), "red")}
      ${ctrl("accept", ICON.phone, T("answer_call"), "green")}
    </div>
  `;
}

function liveControls({ muted }) {
  const toneKey = ([character]) => html`<button data-d="${character}">${character}</button>`;
  return html`
    <div class="ctrls" data-dock>
      ${ctrl("mute", ICON.micoff, muted ? T("w_mute_on") : T("mute"), muted && "on")}
      ${ctrl("kp", ICON.keypad, T("w_dtmf"), callKeypad && "on")}
    </div>
    ${callKeypad && html`<div class="mini" data-dock>${KEYS.map(toneKey)}</div>`}
    <div class="endrow" data-dock>${ctrl("hang", ICON.end, T("end_call"), "red")}</div>
  `;
}

function heardQuestion() {
  return html`
    <div class="heard" data-dock>
      <div>${T("heard_q")}</div>
      <div class="row2">
        <button class="btn" id="hyes">${T("heard_yes")}</button>
        <button class="btn" id="hno">${T("no")}</button>
      </div>
    </div>
  `;
}

function callBox(call) {
  const { state, number } = call;
  const [ringing, ended] = [state === "ringing", state === "ended"];
  const live = !ringing && !ended;
  const calling = ringing || state === "dialing" || (state === "connecting" && !call.answered_at);
  const name = call.name || S.book.nameOf(number);
  return html`
    <div class="${classes("callbox", live && callKeypad && "compact", calling && "calling")}">
      <div class="via">${ringing ? T("incoming_via") : T("via_sim_phone")}</div>
      <div class="ring">${avatar(name, S.book.photoOf(number), 128, number)}</div>
      <h1 dir="auto">${name || number || T("w_unknown_number")}</h1>
      ${name && number && name !== number && html`<div class="num">${number}</div>`}
      <div class="state">${callState(call)}</div>
      ${live && html`<div class="pathchip"><i></i>${pathText(S.link.path)}</div>`}
      ${ended && call.err && html`<div class="warn">${failureText(call.err)}</div>`}
      ${call.no_audio !== null && html`<div class="warn">${T("audio_unavailable")}</div>`}
      ${[ringing && ringingControls(), live && liveControls(call), ended && call.ask && heardQuestion()]}
    </div>
  `;
}

export function renderCall() {
  $("#call").hidden = !S.call;
  patch($("#call"), S.call ? callBox(S.call) : "");
  if (S.call) {
    clock ??= setInterval(tickCall, 1000);
  } else {
    clearInterval(clock);
    clock = null;
    callKeypad = false;
  }
}

/** Moves the clock on. Only its text changes, so the ripples run on undisturbed. */
export function tickCall() {
  if (S.link && S.call && !$("#call").hidden) renderCall();
}

export function wireCall() {
  onClick("#accept", () => api.cmd({ cmd: "answer" }));
  onClick("#decline, #hang", () => api.cmd({ cmd: "hangup" }));
  onClick("#mute", () => api.cmd({ cmd: "mute", on: !S.call.muted }));
  onClick("[data-d]", (button) => api.cmd({ cmd: "dtmf", d: button.dataset.d }));
  onClick("#hyes", () => api.cmd({ cmd: "heard", ok: true }));
  onClick("#hno", () => api.cmd({ cmd: "heard", ok: false }));
  onClick("#kp", () => {
    callKeypad = !callKeypad;
    renderCall();
  });
}
