// The Contacts tab: the phone's contacts under their letters.

import { avatar } from "../../shared/avatar.js";
import { ContactBook } from "../../shared/contacts.js";
import { onClick, patch } from "../../shared/dom.js";
import { html } from "../../shared/html.js";
import { T, loc } from "../../shared/i18n.js";
import { memo } from "../../shared/memo.js";
import { hasLetter } from "../../shared/numbers.js";
import { longList, sectionsOf } from "../long-list.js";
import { openContact } from "../navigation.js";
import { CHEVRON, backBtn, empty, head, page, searchBox } from "../parts.js";
import { S } from "../state.js";
import { profile } from "./profile.js";

/** The letter that a name stands under; "#" when it does not begin with one. */
export function letterOf(name, locale) {
  const [first] = name.trim();
  return hasLetter(first) ? first.toLocaleUpperCase(locale) : "#";
}

// Sorting is the slow part, and a search does not change the order.
const alphabetised = memo((book, locale) => {
  const { compare } = new Intl.Collator(locale);
  const sorted = [...book.contacts].sort((a, b) => compare(a.n, b.n));
  return new ContactBook(sorted.map((contact) => ({ ...contact, letter: letterOf(contact.n, locale) })));
});

const letters = memo((book, query) => {
  const letter = (contact) => contact.letter;
  return sectionsOf(query.trim() ? book.search(query) : book.contacts, letter, letter);
});

const firstNumber = (contact) => contact.p[0]?.[0] ?? "";

function row(contact, style) {
  const { id, n: name, ph: photo } = contact;
  return html`
    <div class="row" role="button" tabindex="0" data-key="k${id}" data-id="${id}" style="${style}">
      ${avatar(name, photo, 44)}
      <div class="t"><b dir="auto">${name}</b><span dir="ltr">${firstNumber(contact)}</span></div>
      ${CHEVRON}
    </div>
  `;
}

function paneContacts(pane) {
  if (S.contactSel !== null) {
    const contact = S.book.contacts.find(({ id }) => id === S.contactSel);
    return patch(pane, page([backBtn(T("tab_contacts")), profile(firstNumber(contact), contact)]));
  }
  const sections = letters(alphabetised(S.book, loc()), S.q.contacts);
  const nothing = () => empty(S.q.contacts.trim() ? "search" : "contacts", T("no_contacts"));
  const body = sections.length > 0 ? longList(sections, row) : nothing();
  patch(pane, page([head(T("tab_contacts")), searchBox(), body]));
}

function wire() {
  onClick(".row[data-id]", (row) => openContact(row.dataset.id));
}

export const contactsTab = { draw: paneContacts, wire };
