// Bringing the document up to date without the user noticing.
//
// A screen describes all of itself as mark-up, and `patch` changes only what differs. An element that
// stays keeps its focus, caret, scroll place and running animation. Listeners sit on the document, so
// nothing needs wiring again after a drawing.

/** The first element that matches `selector`, or null. */
export const $ = (selector) => document.querySelector(selector);

/** Calls `handler(element, event)` for each event of `type` on or in an element matching `selector`. */
export function on(type, selector, handler) {
  document.addEventListener(type, (event) => {
    const element = event.target.closest?.(selector);
    if (element && !element.disabled) handler(element, event);
  });
}

export const onClick = (selector, handler) => on("click", selector, handler);

const lastMarkup = new WeakMap();

/**
 * Makes the content of `element` equal to `markup`, and does nothing when it was given that last time.
 * Siblings are told apart by their id, else their `data-key`, else their tag and first class. A field
 * with a `value` attribute shows that value; one without keeps what the user typed.
 */
export function patch(element, markup) {
  const text = String(markup);
  if (lastMarkup.get(element) === text) return;
  lastMarkup.set(element, text);
  const template = document.createElement("template");
  template.innerHTML = text;
  patchChildren(element, template.content);
}

/** Empties `element`, so that the next `patch` builds everything anew. */
export function clear(element) {
  lastMarkup.delete(element);
  element.replaceChildren();
}

function identity(node) {
  if (node.nodeType !== Node.ELEMENT_NODE) return node.nodeName;
  return `${node.nodeName} ${node.id || node.getAttribute("data-key") || node.classList[0]}`;
}

function childrenByIdentity(parent) {
  const found = new Map();
  for (const child of parent.childNodes) {
    const key = identity(child);
    if (!found.has(key)) found.set(key, []);
    found.get(key).push(child);
  }
  return found;
}

function patchChildren(parent, model) {
  const spare = childrenByIdentity(parent);
  const pairs = [...model.childNodes].map((wanted) => [spare.get(identity(wanted))?.shift(), wanted]);
  // The leavers go first, so that no survivor has to move past them: moving a node drops its focus.
  for (const leaver of [...spare.values()].flat()) leaver.remove();

  let place = parent.firstChild;
  for (const [existing, wanted] of pairs) {
    if (existing && existing === place) place = place.nextSibling;
    else parent.insertBefore(existing ?? wanted, place);
    if (existing) patchNode(existing, wanted);
  }
}

function patchNode(node, model) {
  if (node.isEqualNode(model)) return;
  if (node.nodeType !== Node.ELEMENT_NODE) {
    node.nodeValue = model.nodeValue;
    return;
  }
  // Read first: patching takes children away from the model.
  const value = model.matches("input[value], textarea, select") ? model.value : null;
  patchAttributes(node, model);
  patchChildren(node, model);
  if (value !== null && node.value !== value) node.value = value;
}

function patchAttributes(element, model) {
  for (const name of element.getAttributeNames()) {
    if (!model.hasAttribute(name)) element.removeAttribute(name);
  }
  for (const { name, value } of model.attributes) {
    if (element.getAttribute(name) !== value) element.setAttribute(name, value);
  }
}
