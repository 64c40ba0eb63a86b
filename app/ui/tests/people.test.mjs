// Numbers, contacts, avatars and conversations: telling who is who.

import assert from "node:assert/strict";
import { test } from "node:test";

import { avatar, gradOf, initialsOf } from "../shared/avatar.js";
import { ContactBook } from "../shared/contacts.js";
import { dialable, keyOf, sameNum } from "../shared/numbers.js";
import { Drafts, searchThreads, threadOf } from "../window/conversations.js";
import { letterOf } from "../window/screens/contacts.js";

const contact = (n, ...numbers) => ({ id: n, n, p: numbers.map((number) => [number, ""]), ph: null });
const thread = (peer, key, last = "", name = null) => ({ peer, key, last, name });

test("two spellings are one number only when the longer ends in all of the shorter", () => {
  const cases = [
    ["+98 912 345 6789", "0912 345 6789", true],
    ["0098 912 345 6789", "۰۹۱۲ ٣٤٥ ۶۷۸۹", true],
    ["+1 212 555 0123", "(212) 555-0123", true],
    ["+1 212 555 0123", "+1 312 555 0123", false],
    ["+1 212 555 0123", "555 0123", false],
    ["12345", "12345", true],
    ["123456", "0123456", false],
    ["O2", "2", false],
    ["", "", false],
  ];
  for (const [a, b, same] of cases) {
    assert.deepEqual([sameNum(a, b), sameNum(b, a)], [same, same], `${a} and ${b}`);
  }
});

test("a text with a letter is a name: it keeps its own key and cannot be dialled", () => {
  assert.deepEqual(["0098 912", "+98 912", "O2", "Bank"].map(keyOf), ["98912", "98912", "O2", "Bank"]);
  assert.deepEqual([" + ۱۲-۳ ", "*#06#", "Bob 2", "+"].map(dialable), ["+123", "*#06#", "", ""]);
});

test("the book finds the owner of a number among others that end alike", () => {
  const book = new ContactBook([
    contact("Ann", "+1 212 555 0123"),
    contact("Bob", "112", "+1 312 555 0123"),
    contact("Bob's twin", "312 555 0123"),
  ]);
  const owners = ["3125550123", "+12125550123", "112", "+14125550123", "", null].map((n) => book.nameOf(n));
  assert.deepEqual(owners, ["Bob", "Ann", "Bob", null, null, null]);
});

test("the book searches by name and by digits, and the keypad prefers a number's start", () => {
  const book = new ContactBook([contact("Anna", "1 55", "2", "3"), contact("Joanne", "55 1", "66")]);
  const numbers = (query) => book.suggestions(query, 4).map(({ number }) => number);
  assert.deepEqual(numbers(" ANN "), ["1 55", "2", "3", "55 1"]);
  assert.deepEqual(numbers("۵۵"), ["1 55", "55 1"]);
  assert.deepEqual(numbers(" "), []);
  assert.deepEqual(book.search("x 66"), [book.contacts[1]]);
  const matches = ["55", "51", "5", "**", "77"].map((typed) => book.dialMatch(typed)?.number);
  assert.deepEqual(matches, ["55 1", "55 1", undefined, undefined, undefined]);
});

test("initials, colours and section letters follow the name's script", () => {
  const names = ["anna maria", "سارا محمدی", "Ali رضا", "24h plumber", "𝒜 b", "1234", null];
  assert.deepEqual(names.map(initialsOf), ["AM", "س\u200cم", "A", "P", "𝒜", null, null]);
  const colours = ["abc", "Anna", "+98 912"].map((key) => gradOf(key).match(/#\w+/)[0]);
  assert.deepEqual(colours, ["#808CFF", "#5EE3B5", "#8F94A6"]);
  const letters = [" irem", "王", "24h", ""].map((name) => letterOf(name, "tr"));
  assert.deepEqual(letters, ["İ", "王", "#", "#"]);
});

test("only a real hash becomes a photo's address", () => {
  globalThis.Image = class {};
  assert.match(String(avatar("Ann", "0123abcd")), /url\(kavex-photo:\/\/localhost\/0123abcd\)/);
  assert.doesNotMatch(String(avatar("Ann", "0123abcd);color:red")), /url|color/);
});

test("a conversation is found by its spelling before its key, and by its key before its number", () => {
  const threads = [thread("+98 912 345 6789", "a"), thread("x", "9123456789"), thread("0912 345 6789", "b")];
  const peers = ["0912 345 6789", "09123456789", "0098 912 345 6789", "Bank"];
  const found = peers.map((peer) => threads.indexOf(threadOf(threads, peer)));
  assert.deepEqual(found, [2, 1, 0, -1]);
});

test("conversations are searched by name, last text and digits", () => {
  const threads = [thread("+1 555 0100", "a", "Lunch?", "Ann"), thread("O2", "O2", "Your bill")];
  const peers = (query) => searchThreads(threads, query).map(({ peer }) => peer);
  assert.deepEqual(["ANN", "bill", "۵۵۰۱", "zz"].map(peers), [["+1 555 0100"], ["O2"], ["+1 555 0100"], []]);
});

test("a draft follows its conversation through other spellings, and stays out of the others", () => {
  const drafts = new Drafts();
  drafts.set([], "212 555 0123", "hello");
  const threads = [thread("+12125550123", "2125550123"), thread("+13125550123", "3125550123")];
  assert.equal(drafts.get(threads, "+12125550123"), "hello");
  assert.equal(drafts.get(threads, "+13125550123"), "");
  drafts.set(threads, "+12125550123", "");
  assert.equal(drafts.get([], "212 555 0123"), "");
});
