// The one way to ask for a drawing. It knows no screen, so every screen may call it.

import { S } from "./state.js";

let draw = () => {};
let composing = false;

/** Brings the window up to date with `S`. Cheap when little changed, so call it after any change. */
export function render() {
  // Touching a field ends its input method's composition. Only a call is worth that.
  if (!composing || S.call) draw();
}

/** Names the function that draws the window. Called once, at the start. */
export function renderWith(drawing) {
  draw = drawing;
  const endComposition = () => {
    if (!composing) return;
    composing = false;
    // The field's last input event may still be on its way, and `S` lacks the composed text until then.
    setTimeout(render);
  };
  document.addEventListener("compositionstart", () => (composing = true));
  document.addEventListener("compositionend", endComposition);
  document.addEventListener("focusout", endComposition);
}
