import { ContactBook } from "../shared/contacts.js";

/** Everything that the window is drawn from. What only one screen needs stays in that screen's module. */
export const S = {
  // The latest copy of each view. A view is replaced as a whole and never changed in place.
  link: null, // null until the runtime answers
  call: null,
  book: new ContactBook(), // the view "contacts", indexed
  calls: [],
  threads: [],
  thread: [], // the texts of the open conversation
  missed: 0,
  lg: null, // the view "log": the log relay
  files: null,
  browse: null,
  adbqr: null,
  storage: "ok",
  btBad: "", // this computer's Bluetooth problem
  native: null, // the shell's preferences and the system's rights

  // Where the user is: a tab, and for each tab at most one page pushed over its list.
  tab: "calls",
  callSel: null, // a number; empty for the calls without one
  contactSel: null, // a contact's id
  peer: null, // a conversation
  phoneOpen: false,
  phoneSaid: false, // the engine was last told that the phone is being browsed
  anim: null, // the slide of the next drawing: "tab", "push" or "pop"
  scrollTop: 0, // of the page shown, in pixels
  mem: {}, // by tab: where its list was scrolled to when a page was pushed
  focused: false,

  q: { calls: "", contacts: "", messages: "" }, // the search texts
  missedOnly: false,
  stickMsgs: false, // the next drawing shows the end of the conversation
};
