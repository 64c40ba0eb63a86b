// Mark-up that is safe by construction: whatever is put into an `html` template is escaped, unless it
// came out of such a template itself.

const ENTITIES = { "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;", "'": "&#39;" };

/** The text of `value` with the characters of mark-up escaped; empty for null and undefined. */
export function esc(value) {
  return String(value ?? "").replace(/[&<>"']/g, (character) => ENTITIES[character]);
}

class Markup {
  constructor(text) {
    this.text = text;
  }

  toString() {
    return this.text;
  }
}

const compacted = new WeakMap();

// Indentation is for the reader of the source; in the document it would only be more nodes to compare.
function withoutIndentation(pieces) {
  if (!compacted.has(pieces)) {
    const compact = (piece) => piece.replace(/(?<=>)\n\s*|\n\s*(?=<)/g, "").replace(/\n\s*/g, " ");
    compacted.set(pieces, pieces.map(compact));
  }
  return compacted.get(pieces);
}

function written(value) {
  if (value instanceof Markup) return value.text;
  if (Array.isArray(value)) return value.map(written).join("");
  return value === false ? "" : esc(value);
}

/**
 * The template tag for mark-up. Arrays are joined, and null, undefined and false leave nothing, so that
 * `${shown && html`…`}` works. At the start of an attribute's value false is written, as ARIA needs it.
 */
export function html(pieces, ...values) {
  const fixed = withoutIndentation(pieces);
  let text = fixed[0];
  values.forEach((value, i) => {
    text += (value === false && fixed[i].endsWith('="') ? "false" : written(value)) + fixed[i + 1];
  });
  return new Markup(text);
}

/** The value of a class attribute: the names that are not false or empty. */
export function classes(...names) {
  return names.filter(Boolean).join(" ");
}
