// The round picture of a person: their photo, else their initials, else a silhouette.

import { html } from "./html.js";
import { ICON } from "./icons.js";
import { hasLetter } from "./numbers.js";
import { photoAddress } from "./photos.js";

const GRADS = [
  ["#FF998C", "#FF6B87"],
  ["#808CFF", "#A07AFF"],
  ["#5EE3B5", "#3BA8FF"],
  ["#FFC46B", "#FF8A5C"],
  ["#FA8CD9", "#AB73FA"],
];
const GREY = ["#8F94A6", "#5C6175"];
const NON_JOINER = "\u200c";

const utf8 = new TextEncoder();

function fnv1a(text) {
  return utf8.encode(text).reduce((hash, byte) => Math.imul(hash ^ byte, 16777619), 2166136261) >>> 0;
}

/** The gradient that a name always gets; grey for a key without letters. */
export function gradOf(key) {
  const [from, to] = hasLetter(key) ? GRADS[fnv1a(key) % GRADS.length] : GREY;
  return `linear-gradient(135deg, ${from}, ${to})`;
}

/** One or two initials, or null when no word of the name begins with a letter. */
export function initialsOf(name) {
  const words = (name ?? "").split(/\s+/).filter((word) => /^\p{L}/u.test(word));
  if (words.length === 0) return null;
  const [a, b] = words.map((word) => [...word][0]);
  const ascii = (letter) => letter < "\u0080";
  if (!b || ascii(a) !== ascii(b)) return a.toUpperCase();
  // Two letters of a joining script would otherwise melt into a word.
  return ascii(a) ? (a + b).toUpperCase() : a + NON_JOINER + b;
}

/** An avatar of `size` pixels. `number` chooses the colour when there is no name. */
export function avatar(name, hash, size = 42, number = "") {
  const address = photoAddress(hash);
  const photo = address ? `url(${address}), ` : "";
  const style = `--s: ${size}px; background-image: ${photo}${gradOf(name || number || "?")}`;
  const face = !photo && (initialsOf(name) ?? ICON.person);
  return html`<div class="avatar" style="${style}" aria-hidden="true">${face}</div>`;
}
