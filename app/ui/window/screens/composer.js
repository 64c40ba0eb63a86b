// Writing a text: the box with its draft, and the emoji panel over it.

import { api } from "../../shared/bridge.js";
import { $, on, onClick } from "../../shared/dom.js";
import { html } from "../../shared/html.js";
import { T } from "../../shared/i18n.js";
import { ICON } from "../../shared/icons.js";
import { render } from "../../shared/render.js";
import { Drafts } from "../conversations.js";
import { focusWhenIdle } from "../layers.js";
import { S } from "../state.js";

/** Faces, hands, hearts and signs, nature, food, things. A category's tab shows its first emoji. */
const EMOJI = [
  "😀 😃 😄 😁 😆 😅 😂 🤣 🙂 😉 😊 😇 🥰 😍 🤩 😘 😋 😜 " +
    "🤪 😎 🤓 🥳 😏 😒 😔 😢 😭 😤 😡 🤯 😱 😴 🤔 🙄 😬 🤗",
  "👍 👎 👌 ✌️ 🤞 🤟 🤘 👏 🙌 🤝 🙏 💪 👋 🤚 ✋ 👀 🫶 🫡 🤷 🤦 🙋 🙇 💃 🕺",
  "❤️ 🧡 💛 💚 💙 💜 🖤 🤍 💔 💕 💞 💓 💗 💖 💘 💝 ✨ 🌟 ⭐ 🔥 💯 ✅ ❌ ❗ ❓ 🎉 🎊 🎁 🏆",
  "🌹 🌷 🌸 🌼 🌻 🌿 🍀 🌳 🌙 ☀️ ⛅ 🌧️ ❄️ 🌈 🐱 🐶 🐰 🦁 🐼 🦋 🐝 🐟 🕊️",
  "☕ 🍵 🍕 🍔 🍟 🌮 🍗 🍎 🍌 🍉 🍓 🍰 🎂 🍫 🍦 🥤 🍽️ 🥙",
  "📱 💻 📞 ✉️ 📷 🎧 🎵 🎬 📚 ✏️ 📌 🔑 🔒 💡 ⏰ 💰 🚗 ✈️ 🏠 🌍 🎮 ⚽",
].map((category) => category.split(" "));

const drafts = new Drafts();
let emojiOpen = false;
let emojiCat = 0;

export const draftOf = (peer) => drafts.get(S.threads, peer);

function setDraft(text) {
  drafts.set(S.threads, S.peer, text);
  render();
}

function emojiPanel() {
  const tab = ([first], index) =>
    html`<button role="tab" data-cat="${index}" aria-selected="${index === emojiCat}">${first}</button>`;
  return html`
    <div class="emojipanel" id="emojipanel" data-dock>
      <div class="cats" role="tablist">${EMOJI.map(tab)}</div>
      <div class="grid" data-key="${emojiCat}">
        ${EMOJI[emojiCat].map((emoji) => html`<button data-emoji="${emoji}">${emoji}</button>`)}
      </div>
    </div>
  `;
}

export function composer() {
  const draft = draftOf(S.peer);
  const blank = draft.trim() === "";
  const [emoji, send, hint] = [T("w_emoji"), T("send"), T("sms_hint")];
  // The parser drops a line break at the start of a text area, so it gets one to drop.
  const content = `\n${draft}`;
  return html`
    ${emojiOpen && emojiPanel()}
    <form class="composer" id="compose" data-dock>
      <button
        class="emojibtn"
        id="emojibtn"
        type="button"
        aria-pressed="${emojiOpen}"
        title="${emoji}"
        aria-label="${emoji}"
      >
        ${ICON.smile}
      </button>
      <div class="grow" data-text="${draft}">
        <textarea id="body" rows="1" dir="auto" placeholder="${hint}">${content}</textarea>
      </div>
      <button class="sendbtn" id="sendbtn" title="${send}" aria-label="${send}" ${blank && "disabled"}>
        <span class="flip">${ICON.send}</span>
      </button>
    </form>
  `;
}

/** Puts the caret after the draft on arrival, and later whenever nothing else has a claim to it. */
export function focusComposer(arrived) {
  const box = $("#body");
  if (arrived) {
    box?.focus({ preventScroll: true });
    box?.setSelectionRange(box.value.length, box.value.length);
  } else if (getSelection().isCollapsed) {
    // Moving the focus would undo the selection of a reader who is copying from a bubble.
    focusWhenIdle(box);
  }
}

function send(event) {
  event.preventDefault();
  const body = $("#body").value.trim();
  if (!body) return;
  api.cmd({ cmd: "send_sms", to: S.peer, body });
  S.stickMsgs = true;
  setDraft("");
  $("#body").focus();
}

function insert(emoji) {
  const box = $("#body");
  box.setRangeText(emoji, box.selectionStart, box.selectionEnd, "end");
  box.focus();
  setDraft(box.value);
}

export function wireComposer() {
  on("input", "#body", (box) => setDraft(box.value));
  on("submit", "#compose", (_, event) => send(event));
  on("keydown", "#body", (_, event) => {
    if (event.key === "Enter" && !event.shiftKey && !event.isComposing) send(event);
  });
  onClick("#emojibtn", () => {
    emojiOpen = !emojiOpen;
    render();
    $("#body").focus();
  });
  onClick("[data-cat]", (tab) => {
    emojiCat = Number(tab.dataset.cat);
    render();
  });
  // The caret stays in the box while the mouse picks.
  on("mousedown", "#emojipanel button", (_, event) => event.preventDefault());
  onClick("[data-emoji]", (button) => insert(button.dataset.emoji));
}
