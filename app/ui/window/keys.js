// The keys of the whole window.

import { MAC, api } from "../shared/bridge.js";
import { $ } from "../shared/dom.js";
import { render } from "../shared/render.js";
import { TABS, goBack, goTab } from "./navigation.js";
import { S } from "./state.js";

export function wireKeys() {
  document.addEventListener("keydown", (event) => {
    if (event.isComposing) return;
    if (event.key === "Escape" && S.adbqr) api.cmd({ cmd: "adb_qr_close" });
    else if (S.call) callKey(event);
    else if (S.link?.paired && pageKey(event)) event.preventDefault();
  });
}

function callKey({ key, target, repeat }) {
  // A key still held from what the user was doing must not answer or end a call.
  if (repeat) return;
  // Enter on a button presses that button, and it may be Decline.
  const onButton = target.matches("button") && !target.closest("[inert]");
  if (key === "Enter" && S.call.state === "ringing" && !onButton) api.cmd({ cmd: "answer" });
  if (key === "Escape" && S.call.state !== "ended") api.cmd({ cmd: "hangup" });
}

/** True when the key did something. */
function pageKey(event) {
  const { key, target } = event;
  if (MAC ? event.metaKey : event.ctrlKey) return shortcut(event);
  if (key === "Escape" && target.id === "q" && target.value) return clearSearch();
  if (key === "Escape" || (event.altKey && key === "ArrowLeft")) {
    const writing = target.id === "body" && target.value !== "";
    return !writing && goBack();
  }
  if (key === "ArrowDown" || key === "ArrowUp") return stepThroughRows(target, key === "ArrowDown" ? 1 : -1);
  return false;
}

function shortcut(event) {
  // A Persian or Arabic layout has no Latin letters or digits; there the key's place counts.
  const key = /^[ -~]$/.test(event.key) ? event.key : event.code.replace(/^(Key|Digit)/, "");
  if (key.toLowerCase() === "f" && $("#q")) {
    $("#q").focus();
    $("#q").select();
    return true;
  }
  if (!/^[1-5]$/.test(key)) return false;
  goTab(TABS[key - 1][0]);
  return true;
}

function clearSearch() {
  S.q[S.tab] = "";
  render();
  return true;
}

function stepThroughRows(from, step) {
  const rows = [...document.querySelectorAll(".page .row")];
  const entering = from.id === "q" && step > 0 && rows.length > 0;
  if (!entering && !rows.includes(from)) return false;
  const next = rows[rows.indexOf(from) + step];
  next?.focus({ preventScroll: true });
  next?.scrollIntoView({ block: "nearest" });
  return true;
}
