// The sheet that follows this computer's log on its way to support through the phone. Nothing leaves
// before the user agrees here, every time.

import { api } from "../../shared/bridge.js";
import { onClick, patch } from "../../shared/dom.js";
import { html } from "../../shared/html.js";
import { T } from "../../shared/i18n.js";
import { withCode } from "../parts.js";
import { closeSheet, openSheet, sheetCard } from "../sheet.js";
import { S } from "../state.js";
import { saveLogFile } from "./settings.js";

const REFUSALS = new Map([
  ["call", "w_lg_ref_call"],
  ["signin", "w_lg_ref_signin"],
  ["busy", "w_lg_ref_busy"],
]);
// Even nothing sent yet shows as the start of a bar.
const SLIVER_PERCENT = 2;

let element = null;

const paragraph = (text) => html`<p>${text}</p>`;
const button = (id, label, command, look = "") =>
  html`<button class="${look}" id="${id}" data-cmd="${command}">${label}</button>`;

function phoneReportText(android) {
  if (android?.state === "sent") return withCode("w_lg_ph_sent", android.code);
  return android?.state === "waits" ? T("w_lg_ph_waits") : T("w_lg_ph_sending");
}

function progress({ percent, android }) {
  return html`
    <div class="lgplaces">
      <div>
        <b>${T("w_lg_place_pc")}</b><span>${percent}%</span>
        <div class="lgbar"><i style="width: ${Math.min(Math.max(percent, SLIVER_PERCENT), 100)}%"></i></div>
      </div>
      <div><b>${T("w_lg_place_ph")}</b><span>${phoneReportText(android)}</span></div>
    </div>
  `;
}

function question({ asked, name }) {
  const body = html`
    <p>${asked ? T("w_lg_asked_d") : T("w_lg_confirm_d")}</p>
    <p class="lgname">${name || "—"}</p>
  `;
  return sheetCard(T("w_lg_confirm_t"), body, [
    button("lg-no", T("w_lg_notnow"), "log_decline"),
    button("lg-yes", T("w_lg_send"), "log_confirm", "go"),
  ]);
}

function sending(relay) {
  const note = relay.stage === "paused" ? T("w_lg_paused") : T("w_lg_keep_open");
  const body = [progress(relay), html`<p class="lgnote">${note}</p>`];
  return sheetCard(T("w_lg_sending"), body, button("lg-stop", T("w_lg_stop"), "log_cancel"));
}

function outcome(title, body, otherButton) {
  return sheetCard(title, body, [otherButton, button("lg-close", T("w_lg_close"), "log_reset", "go")]);
}

function content(relay) {
  const detail = relay.detail ?? {};
  switch (relay.stage) {
    case "asking":
      return sheetCard(T("w_lg_asking"), null, button("lg-cancel", T("cancel"), "log_cancel"));
    case "confirm":
      return question(detail);
    case "waiting":
    case "sending":
    case "paused":
    case "finishing":
      return sending(relay);
    case "done":
      return outcome(T("w_lg_done"), [paragraph(withCode("w_lg_done_d", detail.code)), progress(relay)]);
    case "kept":
      return outcome(T("w_lg_done"), paragraph(T("w_lg_kept_d")));
    case "refused":
      return outcome(T("w_lg_confirm_t"), paragraph(T(REFUSALS.get(detail.why) ?? "w_lg_ref_other")));
    default: {
      const save = html`<button id="lg-file">${T("w_log_save")}</button>`;
      return outcome(T("w_lg_confirm_t"), paragraph(T("w_lg_failed_d")), save);
    }
  }
}

export function renderLog() {
  if (S.link.paired && S.lg && S.lg.stage !== "idle") {
    element ??= openSheet();
    element.dataset.lg = "1";
    patch(element, content(S.lg));
  } else if (element) {
    closeSheet(element);
    element = null;
  }
}

// A stray click beside the card, or Escape, may dismiss a question or an outcome, but never stop a log
// under way.
function dismiss() {
  if (S.lg.stage === "confirm") api.cmd({ cmd: "log_decline" });
  else if (!S.lg.busy) api.cmd({ cmd: "log_reset" });
}

// Caught before the window's own keys, which would act on the page under the sheet: they wait until it
// has gone. A key's own action on the sheet's buttons stays.
function onKey(event) {
  if (!element || element.inert || event.isComposing) return;
  event.stopPropagation();
  if (event.key !== "Escape") return;
  event.preventDefault();
  if (!event.repeat) dismiss();
}

export function wireLogSheet() {
  onClick("[data-lg] .bg", dismiss);
  onClick("#lg-file", saveLogFile);
  document.addEventListener("keydown", onKey, true);
}
