// The bar at the foot of every view.

import { api } from "../../shared/bridge.js";
import { onClick } from "../../shared/dom.js";
import { classes, html } from "../../shared/html.js";
import { T } from "../../shared/i18n.js";
import { render } from "../../shared/render.js";
import { I } from "../icons.js";
import { announce } from "../notice.js";
import { S } from "../state.js";

function action({ id, look, label, icon, word, pressed }) {
  return html`
    <button
      class="${classes("f-act", look, !word && "ico")}"
      id="${id}"
      title="${label}"
      aria-label="${label}"
      ${pressed !== undefined && html`aria-pressed="${pressed}"`}
    >
      ${icon}${word && html`<span>${word}</span>`}
    </button>
  `;
}

const quit = (word) => action({ id: "f-quit", look: "quit", label: T("w_quit"), icon: I.power, word });
const alertsWord = (muted) => T(muted ? "w_panel_muted_short" : "w_panel_mute_short");

/** The footer while there is no phone, and so nothing to mute or to set. */
export function shortFooter() {
  return html`
    <footer class="p-foot">
      <span class="f-hint">${T("w_panel_lang_hint")}</span>
      <div class="f-group">${quit(T("w_panel_quit_short"))}</div>
    </footer>
  `;
}

/** In a call there is no Quit: a second click meant for End could land on it. */
export function fullFooter() {
  const muted = S.native.dnd;
  const alerts = action({
    id: "f-dnd",
    look: muted && "muted-on",
    label: T("w_mute_notifs"),
    icon: muted ? I.bellOff : I.bell,
    word: alertsWord(muted),
    pressed: muted,
  });
  const open = action({
    id: "f-open",
    look: "primary",
    label: T("w_panel_open_app"),
    icon: html`<span class="flip">${I.open}</span>`,
    word: T("w_panel_open"),
  });
  const settings = action({ id: "f-settings", label: T("tab_settings"), icon: I.settings });
  return html`
    <footer class="p-foot">
      <div class="f-group">${alerts}</div>
      <div class="f-group">${[open, settings, !S.call && quit()]}</div>
    </footer>
  `;
}

async function toggleAlerts() {
  const dnd = await api.setDnd(!S.native.dnd);
  S.native = { ...S.native, dnd };
  announce(alertsWord(dnd));
  render();
}

export function wireFooter() {
  onClick("#f-dnd", toggleAlerts);
  onClick("#f-open", () => api.openMain());
  onClick("#f-settings", () => api.openMain("settings"));
  onClick("#f-quit", api.quit);
}
