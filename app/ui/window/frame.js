// One drawing of the window: the screen that wins, then whatever lies over it.

import { $, clear, patch } from "../shared/dom.js";
import { html } from "../shared/html.js";
import { markSeen } from "./attention.js";
import { filesTab, phoneSay } from "./files/files.js";
import { syncNative } from "./labels.js";
import { wireLanguage } from "./language.js";
import { updateLayers } from "./layers.js";
import { wireLongLists } from "./long-list.js";
import { permPageNeeded } from "./native.js";
import { pushedItem, viewId } from "./navigation.js";
import { wireCommon } from "./parts.js";
import { rail, wireRail } from "./rail.js";
import { renderCall, wireCall } from "./screens/call.js";
import { callsTab } from "./screens/calls.js";
import { contactsTab } from "./screens/contacts.js";
import { tellDeleteRefused } from "./screens/deletion.js";
import { keypadTab } from "./screens/keypad.js";
import { renderLog, wireLogSheet } from "./screens/log-sheet.js";
import { messagesTab } from "./screens/messages.js";
import { forgetCode, renderOnboarding, renderWaitNote, wireOnboarding } from "./screens/onboarding.js";
import { renderPerms, wirePermissions } from "./screens/permissions.js";
import { renderAdbQr, wireQrSheet } from "./screens/qr-sheet.js";
import { settingsTab } from "./screens/settings.js";
import { S } from "./state.js";
import { mountTitlebar, wireTitlebar } from "./titlebar.js";

/**
 * Each tab's screen. `draw(pane)` shows its list or its pushed page; the pane is empty when the user has
 * just arrived, and otherwise as the last call left it. `wire()` adds its listeners, once.
 */
const SCREENS = {
  calls: callsTab,
  contacts: contactsTab,
  keypad: keypadTab,
  messages: messagesTab,
  files: filesTab,
  settings: settingsTab,
};

// Longer than the slowest entrance. Rows that appear after it simply appear.
const SLIDE_MS = 1200;

const SHELL = html`
  <div class="shell">
    <main class="main" id="pane"></main>
    <nav class="tabbar" role="tablist" aria-label="Kavex" data-dock></nav>
  </div>
`;

let shownView = null;
let slideTimer;

export function wireWindow() {
  wireTitlebar();
  wireRail();
  wireCommon();
  wireLanguage();
  wireLongLists();
  wireOnboarding();
  wirePermissions();
  for (const screen of Object.values(SCREENS)) screen.wire();
  wireCall();
  wireQrSheet();
  wireLogSheet();
}

export function drawWindow() {
  mountTitlebar();
  phoneSay();
  if (!S.link) return renderWaitNote($("#app"));

  // The overlays come first: a screen that is no longer covered may want the focus.
  renderCall();
  renderAdbQr();
  renderLog();
  updateLayers();
  drawScreen($("#app"));

  syncNative();
  markSeen();
  tellDeleteRefused();
}

function drawScreen(app) {
  const slide = S.anim;
  S.anim = null;
  if (!S.link.paired) return renderOnboarding(app);
  forgetCode();
  if (permPageNeeded()) renderPerms(app);
  else drawShell(app, slide);
}

function drawShell(app, slide) {
  const arrived = slide !== null || !$(".shell") || viewId() !== shownView;
  shownView = viewId();
  patch(app, SHELL);
  $(".shell").classList.toggle("pushed", pushedItem() !== null);
  $(".tabbar").inert = pushedItem() !== null;
  patch($(".tabbar"), rail());

  const pane = $("#pane");
  if (arrived) {
    clear(pane);
    startSlide(pane, slide);
    S.scrollTop = slide === "pop" ? (S.mem[S.tab] ?? 0) : 0;
  }
  SCREENS[S.tab].draw(pane);
  if (arrived && S.scrollTop > 0) returnToPlace(pane);
}

function returnToPlace(pane) {
  $(".page").scrollTop = S.scrollTop;
  // A list that got shorter meanwhile does not reach that far, and was drawn for the wrong place.
  S.scrollTop = $(".page").scrollTop;
  SCREENS[S.tab].draw(pane);
}

function startSlide(pane, slide) {
  pane.className = slide ? `main anim-${slide}` : "main";
  clearTimeout(slideTimer);
  slideTimer = setTimeout(() => (pane.className = "main"), SLIDE_MS);
}
