// The panel's window is as high as its content. The shell may allow less, and then the middle scrolls.

import { api } from "../shared/bridge.js";
import { $ } from "../shared/dom.js";

const RIM_PX = 2;

let lastSent = 0;
let queued = false;

function naturalHeight() {
  const main = $("#panel > main");
  if (!main) return 0;
  return ($(".p-head")?.offsetHeight ?? 0) + main.scrollHeight + $(".p-foot").offsetHeight + RIM_PX;
}

function syncHeight() {
  const height = naturalHeight();
  if (height === 0 || height === lastSent) return;
  lastSent = height;
  api.resize(height);
}

/** Checks the height at the end of this task, and again once the layout has settled. */
export function scheduleResize() {
  if (queued) return;
  queued = true;
  queueMicrotask(() => {
    queued = false;
    syncHeight();
    // A hidden page gets no frames, so these would pile up until it is shown.
    if (!document.hidden) requestAnimationFrame(syncHeight);
  });
}

/** Tells the shell the height even when it has not changed. */
export function resendHeight() {
  lastSent = 0;
  scheduleResize();
}

export function watchHeight() {
  new ResizeObserver(scheduleResize).observe($("#panel"));
}
