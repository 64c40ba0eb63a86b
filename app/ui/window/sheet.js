// The page's own prompt and confirmation box.

import { avatar } from "../shared/avatar.js";
import { patch } from "../shared/dom.js";
import { classes, html } from "../shared/html.js";
import { T } from "../shared/i18n.js";
import { isNumber } from "../shared/numbers.js";
import { updateLayers } from "./layers.js";
import { S } from "./state.js";

const FADE_MS = 180;
const SUGGESTIONS = 4;

/** Adds an empty sheet over everything else. */
export function openSheet() {
  const element = Object.assign(document.createElement("div"), { id: "sheet", className: "sheet" });
  document.body.append(element);
  updateLayers();
  return element;
}

/** Fades a sheet out and removes it. */
export function closeSheet(element) {
  element.classList.add("out");
  element.inert = true;
  updateLayers();
  setTimeout(() => element.remove(), FADE_MS);
}

/** The content of a sheet: its backdrop, and a card with a title, a body and a row of buttons. */
export function sheetCard(title, body, buttons) {
  return html`
    <div class="bg"></div>
    <div class="card" role="dialog" aria-modal="true" aria-label="${title}">
      <h3>${title}</h3>
      ${body}
      <div class="btns">${buttons}</div>
    </div>
  `;
}

function suggestion({ contact, number }) {
  return html`
    <button data-number="${number}">
      ${avatar(contact.n, contact.ph, 36, number)}
      <span class="t"><b dir="auto">${contact.n}</b><span dir="ltr">${number}</span></span>
    </button>
  `;
}

function numberField(placeholder, typed, refused) {
  const offered = S.book.suggestions(typed, SUGGESTIONS).filter(({ number }) => isNumber(number));
  return html`
    <input
      id="sheetin"
      inputmode="tel"
      dir="auto"
      placeholder="${placeholder}"
      aria-invalid="${refused}"
      autocomplete="off"
      spellcheck="false"
    />
    ${refused && html`<div class="codenote" role="alert">${T("w_type_number")}</div>`}
    <div class="sugg" id="sugg">${offered.map(suggestion)}</div>
  `;
}

/**
 * Asks the user, and resolves to null when they cancel. Without `input` a confirmation gives true. With
 * it, the placeholder of a field, the sheet asks for a phone number: it gives the one typed or picked
 * from the contacts, and stays open for a text that is none.
 */
export function sheet({ title, text, input, ok, danger }) {
  const opener = document.activeElement;
  const element = openSheet();
  const typed = () => element.querySelector("input")?.value.trim() ?? "";
  const draw = (refused = false) => {
    const body = [text && html`<p>${text}</p>`, input && numberField(input, typed(), refused)];
    const buttons = html`
      <button data-no>${T("cancel")}</button>
      <button class="${classes("go", danger && "danger")}" data-ok>${ok}</button>
    `;
    patch(element, sheetCard(title, body, buttons));
  };
  const focus = () => element.querySelector(input ? "input" : "[data-ok]").focus();
  draw();
  focus();

  return new Promise((resolve) => {
    const finish = (value) => {
      document.removeEventListener("keydown", onKey, true);
      closeSheet(element);
      opener?.focus({ preventScroll: true });
      resolve(value);
    };
    const confirm = () => {
      if (!input) return finish(true);
      if (!typed() || isNumber(typed())) return finish(typed() || null);
      draw(true);
      focus();
    };
    const onKey = (event) => {
      if (element.inert || event.isComposing || !["Escape", "Enter"].includes(event.key)) return;
      event.preventDefault();
      event.stopPropagation();
      // The Enter that opened the sheet may still be held down.
      if (event.repeat) return;
      if (event.key === "Escape") finish(null);
      else if (event.target.matches(".sheet button")) event.target.click();
      else confirm();
    };
    document.addEventListener("keydown", onKey, true);
    element.addEventListener("input", () => draw());
    element.addEventListener("click", ({ target }) => {
      const picked = target.closest("[data-number]");
      if (picked) finish(picked.dataset.number);
      else if (target.closest("[data-ok]")) confirm();
      else if (target.closest(".bg, [data-no]")) finish(null);
    });
  });
}
