// The page of the phone's own photos, videos and files, pushed over the Files tab.

import { api } from "../../shared/bridge.js";
import { $, onClick, patch } from "../../shared/dom.js";
import { sizeText } from "../../shared/files.js";
import { html } from "../../shared/html.js";
import { T } from "../../shared/i18n.js";
import { backBtn, hintBar, page } from "../parts.js";
import { S } from "../state.js";
import { fileCard, filesView, offerCard } from "./cards.js";
import { Gallery, wirePictures } from "./gallery.js";
import { boxBelow, noteAbove } from "./list-notes.js";
import { Picks } from "./picks.js";

const KINDS = [
  ["photo", "w_b_photos"],
  ["video", "w_b_videos"],
  ["file", "tab_files"],
];

// How near the end of the list the next page is asked for.
const LOOK_AHEAD = "600px";

// The four regions are drawn one by one, so that no drawing of the others has to look at the cells.
const REGIONS = html`
  <div id="phone">
    <div id="phead"></div>
    <div id="plist"></div>
    <div id="pmore"></div>
  </div>
  <div class="pbar" id="pbar" data-dock></div>
`;

const picks = new Picks();
let kind = "photo";
let gallery = null;
let endWatcher = null;
let servingPictures = false;

const phoneList = () => S.browse?.lists[kind] ?? { n: 0 };

/** Tells the engine when the page comes on screen and when it leaves: only then is the phone browsed. */
export function phoneSay() {
  const onScreen = S.phoneOpen && S.tab === "files" && S.link?.paired === true;
  if (onScreen === S.phoneSaid) return;
  S.phoneSaid = onScreen;
  // What was picked or drawn before may come from another phone, or from an engine that is gone.
  picks.clear();
  closeGallery();
  api.cmd(onScreen ? { cmd: "browse_show", kind } : { cmd: "browse_hide" });
}

function closeGallery() {
  endWatcher?.disconnect();
  gallery?.close();
  gallery = null;
}

function pageHead(list) {
  const kindButton = ([id, label]) =>
    html`<button data-kind="${id}" aria-pressed="${id === kind}">${T(label)}</button>`;
  const unable = S.link.gate && !S.browse?.ready;
  return html`
    ${backBtn(T("tab_files"))}
    <div class="head"><h1 class="title small">${T("w_b_open")}</h1></div>
    <div id="phint">${hintBar()}${unable && html`<div class="info hint">${T("w_f_old")}</div>`}</div>
    <div class="seg wide" id="pkinds" role="group" aria-label="${T("w_b_open")}">
      ${KINDS.map(kindButton)}
    </div>
    <p class="pnote" id="pnote">${noteAbove(kind, list)}</p>
  `;
}

function pickBar({ can_send }) {
  return html`
    <div class="group ppick">
      <button class="btn" id="pclear">${T("w_b_clear")}</button>
      <button class="btn primary" id="psave" ${!can_send && "disabled"}>
        <span>${T("w_b_save", picks.count, sizeText(picks.bytes))}</span>
      </button>
    </div>
  `;
}

function drawBar() {
  const files = filesView();
  const saving = picks.count > 0 && !files.busy ? pickBar(files) : fileCard(files);
  patch($("#pbar"), html`${offerCard(files)}${saving}`);
}

async function drawList(element, list) {
  if (!gallery?.shows(element, kind, list.gen)) {
    closeGallery();
    gallery = new Gallery(element, kind, list.gen, picks);
  }
  element.hidden = list.n === 0;

  // Thumbnails fail while the phone is away or in a call, and deserve another try when it is back.
  const serving = Boolean(S.browse?.up && !S.browse.call);
  if (serving && !servingPictures) gallery.retryPictures();
  servingPictures = serving;

  if (gallery.length < list.n && (await gallery.catchUp())) {
    watchEnd();
    phoneChanged();
  }
}

// A new watcher reports at once, so a list whose end is already in view goes on growing.
function watchEnd() {
  const end = $("#pmore");
  if (!end) return;
  endWatcher?.disconnect();
  const seen = (entries) => entries.some((entry) => entry.isIntersecting) && askForMore();
  endWatcher = new IntersectionObserver(seen, { root: end.closest(".page"), rootMargin: LOOK_AHEAD });
  endWatcher.observe(end);
}

function askForMore() {
  const { more, loading, closed, n } = phoneList();
  if (more && !loading && !closed && gallery?.length >= n) api.cmd({ cmd: "browse_more", kind });
}

/** Follows a change of the view "browse", of which nothing shows outside this page. */
export function phoneChanged() {
  if (!$("#phone")) return;
  const list = phoneList();
  patch($("#phead"), pageHead(list));
  patch($("#pmore"), boxBelow(kind, list, S.browse?.call));
  drawBar();
  drawList($("#plist"), list);
}

export function panePhone(pane) {
  patch(pane, page(REGIONS, "phonepage"));
  phoneChanged();
}

function chooseKind(button) {
  if (button.dataset.kind === kind) return;
  kind = button.dataset.kind;
  button.closest(".page").scrollTop = 0;
  api.cmd({ cmd: "browse_show", kind });
  phoneChanged();
}

function clearPicks() {
  picks.clear();
  gallery.markPicked();
  drawBar();
}

export function wireBrowsing() {
  wirePictures();
  onClick("[data-kind]", chooseKind);
  onClick("#pagain", () => api.cmd({ cmd: "browse_again", kind }));
  onClick("#plist [data-i]", (cell, event) => {
    gallery.pick(Number(cell.dataset.i), event.shiftKey);
    drawBar();
  });
  onClick("#pclear", clearPicks);
  onClick("#psave", () => {
    api.cmd({ cmd: "browse_get", ids: picks.ids });
    clearPicks();
  });
}
