// Finding a conversation, whichever way its peer is written, and what is kept for it on this page.

import { digits, hasLetter, keyOf, sameNum } from "../shared/numbers.js";

/** The row of `threads` for a peer: by its exact spelling, else by its key, else as the same number. */
export function threadOf(threads, peer) {
  const key = keyOf(peer);
  return (
    threads.find((thread) => thread.peer === peer) ??
    threads.find((thread) => thread.key === key) ??
    threads.find((thread) => sameNum(thread.peer, peer))
  );
}

/** The name that a conversation's avatar takes its initials from; empty for a bare number. */
export function senderName({ name, peer }, book) {
  return name || book.nameOf(peer) || (hasLetter(peer) ? peer : "");
}

/** The conversations whose name or last text holds the query, or whose number holds its digits. */
export function searchThreads(threads, query) {
  const text = query.trim().toLowerCase();
  if (!text) return threads;
  const wanted = digits(text);
  return threads.filter(
    ({ name, peer, last }) =>
      (name || peer).toLowerCase().includes(text) ||
      last.toLowerCase().includes(text) ||
      (wanted !== "" && digits(peer).includes(wanted)),
  );
}

/**
 * The unsent text of each conversation. A draft can be older than its conversation and outlive it, so it
 * is kept under the peer as first written and found again from any other spelling.
 */
export class Drafts {
  #byPeer = new Map();

  get(threads, peer) {
    return this.#byPeer.get(this.#ownerOf(threads, peer)) ?? "";
  }

  set(threads, peer, text) {
    const owner = this.#ownerOf(threads, peer);
    if (text) this.#byPeer.set(owner, text);
    else this.#byPeer.delete(owner);
  }

  #ownerOf(threads, peer) {
    const thread = threadOf(threads, peer);
    const same = (other) => {
      const its = threadOf(threads, other);
      return thread && its ? thread === its : keyOf(other) === keyOf(peer) || sameNum(other, peer);
    };
    return [...this.#byPeer.keys()].find(same) ?? peer;
  }
}
