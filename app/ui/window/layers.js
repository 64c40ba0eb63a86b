import { $ } from "../shared/dom.js";

function shownLayers() {
  const sheets = document.querySelectorAll(".sheet:not(.out)");
  return [$("#app"), $("#call"), $("#adbqr"), ...sheets].filter((layer) => !layer.hidden);
}

/** What the user sees and acts on: the page, the call screen, the debugging code or a sheet over them. */
export const topLayer = () => shownLayers().at(-1);

/** Leaves only the topmost layer within reach of the keyboard and of screen readers. */
export function updateLayers() {
  const top = topLayer();
  for (const layer of shownLayers()) layer.inert = layer !== top;
  // WebKit goes on typing into a field that became inert while it had the focus.
  if (document.activeElement.closest("[inert]")) document.activeElement.blur();
}

/** Gives `field` the focus unless something else has it. */
export function focusWhenIdle(field) {
  if (document.activeElement === document.body) field?.focus({ preventScroll: true });
}
