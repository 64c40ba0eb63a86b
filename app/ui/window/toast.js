import { $, patch } from "../shared/dom.js";
import { html } from "../shared/html.js";
import { topLayer } from "./layers.js";

const TOAST_MS = 3500;

// How far the stack stands above its place at the window's edge, in pixels.
let lift = 0;
let following = false;

/** Shows a short notice, a text or mark-up, at the bottom of the window, above the controls there. */
export function toast(text) {
  const note = Object.assign(document.createElement("div"), { className: "toast" });
  patch(note, html`<span>${text}</span>`);
  $("#toasts").append(note);
  setTimeout(() => note.remove(), TOAST_MS);
  if (!following) follow();
}

/** Copies `text`, and says `done` only once the clipboard has it. */
export async function copyText(text, done) {
  try {
    await navigator.clipboard.writeText(text);
    toast(done);
  } catch (error) {
    console.warn("the clipboard refused the text:", error);
  }
}

// The controls that a screen docks at its bottom, marked `data-dock` (the tab bar, a conversation's
// composer, the buttons of a call), grow, slide and change with it, so the stack looks again at every
// frame while it shows.
function follow() {
  const stack = $("#toasts");
  following = stack.childElementCount > 0;
  const wanted = following ? liftOver(stack) : 0;
  if (wanted !== lift) {
    lift = wanted;
    stack.style.setProperty("--lift", `${lift}px`);
  }
  if (following) requestAnimationFrame(follow);
}

/** How far the stack must rise to keep as far from every docked control as it keeps from the edge. */
function liftOver(stack) {
  const rest = stack.getBoundingClientRect().bottom + lift;
  const margin = innerHeight - rest;
  const height = stack.offsetHeight;
  const docks = [...topLayer().querySelectorAll("[data-dock]")]
    .filter((dock) => !dock.closest("[inert]"))
    .map((dock) => dock.getBoundingClientRect())
    .filter((box) => box.height > 0)
    .sort((one, other) => other.bottom - one.bottom);
  let bottom = rest;
  for (const dock of docks) {
    if (dock.top < bottom + margin && dock.bottom > bottom - height - margin) bottom = dock.top - margin;
  }
  // Where the controls leave no room, the notices still show whole, under the title bar.
  const highest = $("#titlebar").getBoundingClientRect().bottom + margin + height;
  return Math.round(Math.max(0, rest - Math.max(bottom, highest)));
}
