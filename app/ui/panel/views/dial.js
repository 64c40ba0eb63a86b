// The dial box, with its suggestions from the contacts and the choice of SIM.

import { avatar } from "../../shared/avatar.js";
import { api } from "../../shared/bridge.js";
import { on, onClick } from "../../shared/dom.js";
import { classes, html } from "../../shared/html.js";
import { T, numFmt } from "../../shared/i18n.js";
import { memo } from "../../shared/memo.js";
import { dialable } from "../../shared/numbers.js";
import { isComposing, render } from "../../shared/render.js";
import { I } from "../icons.js";
import { requirePhone } from "../notice.js";
import { S } from "../state.js";
import { callButton, sortedSims } from "./parts.js";

const SUGG_LIMIT = 4;
const NONE = -1;

let typed = "";
let highlighted = NONE;

const suggest = memo((book, text) => book.suggestions(text, SUGG_LIMIT));
const suggestions = () => suggest(S.book, typed);

/** What Return calls: the highlighted suggestion, else the typed number, else the only suggestion. */
export function dialTarget(text, offered, index) {
  if (offered[index]) return dialable(offered[index].number);
  return dialable(text) || (offered.length === 1 ? dialable(offered[0].number) : "");
}

function simPicker() {
  const sims = sortedSims(S.link);
  if (sims.length < 2) return null;
  const choice = ({ slot, label }) => html`
    <button
      type="button"
      data-sim="${slot}"
      aria-pressed="${slot === S.link.call_sim}"
      aria-label="${label}"
      title="${label}"
    >
      <span>${numFmt(slot + 1)}</span>
    </button>
  `;
  return html`
    <div class="sim-seg" role="group" aria-label="${T("w_panel_sim_pick")}">${sims.map(choice)}</div>
  `;
}

function suggestionRow({ contact, number }, index) {
  const chosen = index === highlighted;
  const look = classes("sugg-row", chosen && "hi");
  return html`
    <li class="${look}" id="sugg-${index}" role="option" aria-selected="${chosen}">
      <button type="button" class="sugg-btn" data-dial="${number}">
        ${avatar(contact.n, contact.ph, 30, number)}
        <span class="t"><b dir="auto">${contact.n}</b><bdi dir="ltr">${number}</bdi></span>
      </button>
      ${callButton(number, contact.n)}
    </li>
  `;
}

function field(offered) {
  return html`
    <input
      class="dial-in"
      id="dial-in"
      type="search"
      dir="auto"
      value="${typed}"
      placeholder="${T("w_panel_dial_hint")}"
      autocomplete="off"
      spellcheck="false"
      role="combobox"
      aria-autocomplete="list"
      aria-controls="sugg-list"
      aria-expanded="${offered.length > 0}"
      ${offered[highlighted] && html`aria-activedescendant="sugg-${highlighted}"`}
    />
  `;
}

export function dialForm() {
  const offered = suggestions();
  const idle = dialTarget(typed, offered, highlighted) === "";
  const list = html`<ul class="sugg-list" id="sugg-list" role="listbox">${offered.map(suggestionRow)}</ul>`;
  return html`
    <form class="dial-form" id="dial-form">
      <label class="visually-hidden" for="dial-in">${T("w_panel_dial_hint")}</label>
      <div class="dial-box">
        ${[I.search, field(offered), simPicker()]}
        <button class="dial-go" id="dial-go" aria-label="${T("w_call")}" ${idle && "disabled"}>
          ${I.phone}
        </button>
      </div>
      <div id="sugg-wrap">${offered.length > 0 && list}</div>
    </form>
  `;
}

function type(text) {
  typed = text;
  highlighted = NONE;
  render();
}

function dial(number) {
  const to = dialable(number);
  if (!to || !requirePhone()) return;
  const sim = S.link.call_sim;
  api.cmd(Number.isInteger(sim) ? { cmd: "dial", to, sim } : { cmd: "dial", to });
  type("");
}

function onKey(_, event) {
  if (event.isComposing) return;
  const count = suggestions().length;
  if (event.key === "Escape" && typed !== "") {
    event.preventDefault();
    type("");
  } else if ((event.key === "ArrowDown" || event.key === "ArrowUp") && count > 0) {
    event.preventDefault();
    const previous = highlighted > 0 && highlighted < count ? highlighted - 1 : count - 1;
    highlighted = event.key === "ArrowUp" ? previous : (highlighted + 1) % count;
    render();
  }
}

function pickSim(button) {
  const slot = Number(button.dataset.sim);
  // Shown at once: a call placed before the engine confirms must already use this SIM.
  S.link = { ...S.link, call_sim: slot };
  api.cmd({ cmd: "call_sim", slot });
  render();
}

export function wireDial() {
  on("input", "#dial-in", (input) => type(input.value));
  on("keydown", "#dial-in", onKey);
  on("submit", "#dial-form", (_, event) => {
    event.preventDefault();
    if (!isComposing()) dial(dialTarget(typed, suggestions(), highlighted));
  });
  onClick("[data-sim]", pickSim);
  onClick("[data-dial]", (button) => dial(button.dataset.dial));
}
