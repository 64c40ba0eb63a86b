// The one way to ask for a drawing. It knows no screen, so every screen may call it.

let page = null;
let composing = false;

/** Whether an input method is still composing in a field, whose text is then not yet meant. */
export function isComposing() {
  return composing;
}

/** Brings the page up to date with its state. Cheap when little changed, so call it after any change. */
export function render() {
  // Touching a field ends its input method's composition. Only a call is worth that.
  if (!composing || page.inCall()) page?.draw();
}

/** Names the function that draws the page, and the one that tells whether there is a call. Called once. */
export function renderWith(draw, inCall) {
  page = { draw, inCall };
  const endComposition = () => {
    if (!composing) return;
    composing = false;
    // The field's last input event may still be on its way, and the state lacks the text until then.
    setTimeout(render);
  };
  document.addEventListener("compositionstart", () => (composing = true));
  document.addEventListener("compositionend", endComposition);
  document.addEventListener("focusout", endComposition);
}
