// Short messages, for the eye and for a screen reader.

import { $ } from "../shared/dom.js";
import { T } from "../shared/i18n.js";
import { render } from "../shared/render.js";
import { S } from "./state.js";

const NOTICE_MS = 2200;

let noticeTimer;

/** Has a screen reader say `text`. The region is empty for a frame, so that a repeat is said too. */
export function announce(text) {
  const region = $("#sr-live");
  region.textContent = "";
  requestAnimationFrame(() => (region.textContent = text));
}

function setNotice(text) {
  S.notice = text;
  render();
}

export function showNotice(text) {
  clearTimeout(noticeTimer);
  noticeTimer = setTimeout(setNotice, NOTICE_MS, "");
  announce(text);
  setNotice(text);
}

/** Whether the phone takes calls and texts now. When it does not, a notice says so. */
export function requirePhone() {
  if (!S.link?.gate) showNotice(T("gate_waiting"));
  return Boolean(S.link?.gate);
}
