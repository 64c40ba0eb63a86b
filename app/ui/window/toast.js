import { $ } from "../shared/dom.js";

const TOAST_MS = 3500;

/** Shows a short notice at the bottom of the window. */
export function toast(text) {
  const note = Object.assign(document.createElement("div"), { className: "toast", dir: "auto" });
  note.append(Object.assign(document.createElement("span"), { textContent: text }));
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
