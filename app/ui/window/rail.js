// The floating bar of tabs.

import { onClick } from "../shared/dom.js";
import { html } from "../shared/html.js";
import { T } from "../shared/i18n.js";
import { ICON } from "../shared/icons.js";
import { TABS, goTab } from "./navigation.js";
import { S } from "./state.js";

function badgeOf(tab) {
  if (tab === "files") return S.files?.offer ? "!" : null;
  const unread = () => S.threads.reduce((sum, thread) => sum + thread.unread, 0);
  const count = tab === "messages" ? unread() : tab === "calls" ? S.missed : 0;
  return count > 0 ? count : null;
}

function tabButton([tab, key]) {
  const badge = badgeOf(tab);
  return html`
    <button class="nav" role="tab" data-tab="${tab}" aria-selected="${tab === S.tab}" title="${T(key)}">
      ${ICON[tab]}<span class="lbl">${T(key)}</span>${badge && html`<span class="dot">${badge}</span>`}
    </button>
  `;
}

export function rail() {
  const place = TABS.findIndex(([tab]) => tab === S.tab);
  return html`
    <div class="railnav">
      <div class="navpill" style="--place: ${place}"></div>
      ${TABS.map(tabButton)}
    </div>
  `;
}

export function wireRail() {
  onClick("[data-tab]", (button) => goTab(button.dataset.tab));
}
