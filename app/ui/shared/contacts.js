import { digits, hasLetter, sameNum, tailOf } from "./numbers.js";
import { lookForPhotosAgain } from "./photos.js";

/** The phone's contacts, indexed once so that no look-up and no keystroke has to take them apart again. */
export class ContactBook {
  #entries;
  #byTail = new Map();

  /** `contacts` is the view of that name. */
  constructor(contacts = []) {
    this.contacts = contacts;
    this.#entries = contacts.map((contact) => ({
      contact,
      name: contact.n.toLowerCase(),
      numbers: contact.p.map(([number, label]) => ({ contact, number, label, digits: digits(number) })),
    }));
    for (const line of this.#lines()) {
      const tail = tailOf(line.number);
      if (!this.#byTail.has(tail)) this.#byTail.set(tail, []);
      this.#byTail.get(tail).push(line);
    }
  }

  /** The first contact that holds the number, or null. */
  contactOf(number) {
    return this.#byTail.get(tailOf(number))?.find((line) => sameNum(line.number, number))?.contact ?? null;
  }

  nameOf(number) {
    return this.contactOf(number)?.n || null;
  }

  photoOf(number) {
    return this.contactOf(number)?.ph || null;
  }

  /** The contacts whose name holds the query, or one of whose numbers holds its digits. */
  search(query) {
    const matches = matcher(query);
    return this.#entries
      .filter(({ name, numbers }) => matches.name(name) || numbers.some(matches.line))
      .map(({ contact }) => contact);
  }

  /**
   * The first `limit` of {contact, number, label} that match as in `search`; none for a blank query. A
   * suggestion may be called unseen, so the digits in a name such as "Office 2" match no number.
   */
  suggestions(query, limit) {
    if (!query.trim()) return [];
    const matches = matcher(query, hasLetter(query) ? "" : digits(query));
    const found = [];
    for (const { name, numbers } of this.#entries) {
      found.push(...(matches.name(name) ? numbers : numbers.filter(matches.line)));
      if (found.length >= limit) break;
    }
    return found.slice(0, limit);
  }

  /** The first {contact, number, label} that starts with the typed digits, else holds them, else null. */
  dialMatch(typed) {
    const wanted = digits(typed);
    if (typed.length < 2 || !wanted) return null;
    let inside = null;
    for (const line of this.#lines()) {
      const position = line.digits.indexOf(wanted);
      if (position === 0) return line;
      if (position > 0) inside ??= line;
    }
    return inside;
  }

  *#lines() {
    for (const { numbers } of this.#entries) yield* numbers;
  }
}

/** The book for a new view "contacts", which may be null. `current` is the book so far. */
export function receiveContacts(view, current) {
  lookForPhotosAgain();
  // Each photo that arrives repeats the whole list, which need not be indexed and sorted again for that.
  return JSON.stringify(view) === JSON.stringify(current.contacts) ? current : new ContactBook(view ?? []);
}

function matcher(query, wanted = digits(query)) {
  const text = query.trim().toLowerCase();
  return {
    name: (name) => name.includes(text),
    line: (line) => wanted !== "" && line.digits.includes(wanted),
  };
}
