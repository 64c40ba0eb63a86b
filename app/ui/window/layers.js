import { $ } from "../shared/dom.js";

/** Leaves only the topmost layer within reach of the keyboard and of screen readers. */
export function updateLayers() {
  const sheets = document.querySelectorAll(".sheet:not(.out)");
  const layers = [$("#app"), $("#call"), $("#adbqr"), ...sheets].filter((layer) => !layer.hidden);
  for (const layer of layers) layer.inert = layer !== layers.at(-1);
  // WebKit goes on typing into a field that became inert while it had the focus.
  if (document.activeElement.closest("[inert]")) document.activeElement.blur();
}

/** Gives `field` the focus unless something else has it. */
export function focusWhenIdle(field) {
  if (document.activeElement === document.body) field?.focus({ preventScroll: true });
}
