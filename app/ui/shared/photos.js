// Which contact photos can be shown. A contact names its photo before the phone has sent the picture, and
// the view "contacts" changes again when it has.

import { api } from "./bridge.js";
import { render } from "./render.js";

const PHOTO_HASH = /^[0-9a-f]{8,64}$/i;

const asked = new Set();
const missing = new Set();

function probe(hash) {
  const picture = new Image();
  picture.onload = () => missing.delete(hash) && render();
  picture.onerror = () => {
    missing.add(hash);
    render();
  };
  picture.src = api.photo(hash);
}

/** The address of a photo, or null when there is none yet. The page is drawn again when that changes. */
export function photoAddress(hash) {
  if (!PHOTO_HASH.test(hash ?? "")) return null;
  if (!asked.has(hash)) probe(hash);
  asked.add(hash);
  return missing.has(hash) ? null : api.photo(hash);
}

/** Call when the contacts changed: the next drawing looks again for the photos that it shows. */
export function lookForPhotosAgain() {
  asked.clear();
}
