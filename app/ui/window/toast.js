import { $, patch } from "../shared/dom.js";
import { html } from "../shared/html.js";

const TOAST_MS = 3500;

/** Shows a short notice, a text or mark-up, at the bottom of the window. */
export function toast(text) {
  const note = Object.assign(document.createElement("div"), { className: "toast" });
  patch(note, html`<span>${text}</span>`);
  $("#toasts").append(note);
  setTimeout(() => note.remove(), TOAST_MS);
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
