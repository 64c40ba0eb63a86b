// Phone numbers, in whichever way and whichever digits they are written.

// Fewer digits than these are a short code or a local number, which equals only itself.
const SIGNIFICANT_DIGITS = 9;

// Both the Arabic-Indic and the Persian zero sit at a multiple of sixteen.
const asciiDigits = (text) =>
  text.replace(/[\u0660-\u0669\u06f0-\u06f9]/g, (digit) => digit.charCodeAt(0) % 16);
const withoutLeadingZeros = (text) => text.replace(/^0+/, "");

/** The digits of a text as 0 to 9, Arabic-Indic and Persian ones included. */
export function digits(text) {
  return asciiDigits(String(text ?? "")).replace(/\D/g, "");
}

/** Whether the text holds a letter of any script. */
export function hasLetter(text) {
  return /\p{L}/u.test(text ?? "");
}

/** Whether the text can be called and texted. "O2" and "Bob 2" are names, whatever digits they hold. */
export function isNumber(text) {
  return !hasLetter(text) && digits(text) !== "";
}

/** A leading plus, the digits, "*" and "#" of a number; empty when there are none or it is a name. */
export function dialable(text) {
  const trimmed = String(text ?? "").trim();
  const keys = hasLetter(trimmed) ? "" : asciiDigits(trimmed).replace(/[^\d*#]/g, "");
  return keys && trimmed.startsWith("+") ? `+${keys}` : keys;
}

/** What all the spellings of a number have in common, for an index to sort them by; empty for a name. */
export function tailOf(number) {
  return hasLetter(number) ? "" : digits(number).slice(-SIGNIFICANT_DIGITS);
}

/**
 * Whether two texts are one number. A long number may lack the other's country code, but must agree in
 * every digit that it has: +1 212 555 0123 and +1 312 555 0123 are two people.
 */
export function sameNum(a, b) {
  const tail = tailOf(a);
  if (!tail || tail !== tailOf(b)) return false;
  const [x, y] = [keyOf(a), keyOf(b)];
  return x.endsWith(y) || y.endsWith(x);
}

/** The key of a peer: a number's digits without leading zeros, or a sender's name as it is. */
export function keyOf(peer) {
  return hasLetter(peer) ? peer : withoutLeadingZeros(digits(peer));
}
