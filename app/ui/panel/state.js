import { ContactBook } from "../shared/contacts.js";

/** Everything that the panel is drawn from. What only one view needs stays in that view's module. */
export const S = {
  // The latest copy of each view. A view is replaced as a whole and never changed in place.
  link: null, // null until the runtime answers
  call: null,
  book: new ContactBook(), // the view "contacts", indexed
  calls: [],
  threads: [],
  files: null,
  missed: 0,
  storage: "ok",
  native: { dnd: false }, // the shell's preferences

  btBad: "", // this computer's Bluetooth problem
  micWarning: "", // the key of the text that says why the microphone is of no use
  notice: "", // a short message at the top of the connected view
  open: false, // the panel is on screen
  openedByRing: false, // the shell put it there for a call, and the user did not ask for it
};
