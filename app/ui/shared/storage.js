// The runtime's word for the saved state, as both pages put it when the state waits for the keyring.

/** For each word that waits: the text while no phone is paired, and the one for a phone paired since. */
const WAITING = {
  locked: ["w_store_locked", "w_store_unsaved"], // the keyring is there, but did not open
  absent: ["w_store_absent", "w_store_absent_unsaved"], // no keyring service runs
};

/** The key of the text that tells why the state waits, or null when it does not wait. */
export function waitingText(word, paired) {
  return Object.hasOwn(WAITING, word) ? WAITING[word][paired ? 1 : 0] : null;
}
