// One drawing of the panel: the view that wins, over its footer.

import { api } from "../shared/bridge.js";
import { $, onClick, patch } from "../shared/dom.js";
import { html } from "../shared/html.js";
import { T } from "../shared/i18n.js";
import { noteCallStage, wireClickGuard } from "./click-guard.js";
import { scheduleResize, watchHeight } from "./height.js";
import { isConnected } from "./reach.js";
import { S } from "./state.js";
import { callView, keepClock, wireCall } from "./views/call.js";
import { wireDial } from "./views/dial.js";
import { wireFilesCard } from "./views/files-card.js";
import { wireFooter } from "./views/footer.js";
import { connectedView, searchingView, wirePaired } from "./views/paired.js";
import { markCallsSeen, wireRecents } from "./views/recents.js";
import { wireReply } from "./views/reply.js";
import { loadingView, unpairedView, wireWelcome } from "./views/welcome.js";

function winningView() {
  if (!S.link) return loadingView;
  if (S.call) return callView;
  if (!S.link.paired) return unpairedView;
  return isConnected(S) ? connectedView : searchingView;
}

export function drawPanel() {
  const view = winningView();
  noteCallStage(S.call);
  $("#panel").classList.toggle("call-panel", view === callView);
  patch($("#panel"), html`<h1 class="visually-hidden">${T("w_panel_title")}</h1>${view()}`);
  scheduleResize();
  keepClock(view === callView);
  if (view === connectedView) markCallsSeen();
}

function onKey(event) {
  // A field that had something of its own to close has used the key up.
  if (event.key !== "Escape" || event.isComposing || event.defaultPrevented) return;
  event.preventDefault();
  api.hide("esc");
}

export function wirePanel() {
  wireClickGuard();
  watchHeight();
  wireWelcome();
  wireCall();
  wirePaired();
  wireDial();
  wireFilesCard();
  wireRecents();
  wireReply();
  wireFooter();
  onClick("[data-cmd]", (button) => api.cmd({ cmd: button.dataset.cmd }));
  onClick("[data-open-tab]", ({ dataset }) => api.openMain(dataset.openTab, dataset.openPeer));
  // On the window, so that it hears a key after the fields' listeners on the document.
  addEventListener("keydown", onKey);
}
