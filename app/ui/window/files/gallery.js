// The cells of one list of the phone's items. Unlike the rest of the window they are only ever added to:
// a cell drawn again would ask the phone for its thumbnail again.

import { api } from "../../shared/bridge.js";
import { fmtDuration } from "../../shared/duration.js";
import { fmtBytes } from "../../shared/files.js";
import { html } from "../../shared/html.js";

// Cells sit in blocks of whole rows, so that a further page leaves the layout of the earlier ones alone.
const BLOCK_CELLS = 30;
const THUMBNAIL_TRIES = 3;

function fileRow(item, index, picked) {
  return html`
    <button type="button" class="pfile" data-i="${index}" aria-pressed="${picked}">
      <i class="ptick"></i><bdi>${item.n}</bdi><b dir="ltr">${fmtBytes(item.s)}</b>
    </button>
  `;
}

function pictureCell(item, index, picked) {
  return html`
    <button
      type="button"
      class="pcell"
      data-i="${index}"
      aria-pressed="${picked}"
      aria-label="${item.n}"
      title="${item.n} · ${fmtBytes(item.s)}"
    >
      <img loading="lazy" decoding="async" draggable="false" alt="" src="${api.thumb(item.id)}" />
      ${item.d > 0 && html`<span class="pdur"><bdi>${fmtDuration(Math.round(item.d / 1000))}</bdi></span>`}
      <i class="ptick"></i>
    </button>
  `;
}

/** One generation of one kind's list, drawn into `element`. Another kind or generation takes a new one. */
export class Gallery {
  #element;
  #kind;
  #gen;
  #picks;
  #items = [];
  #cells = [];
  #anchor = null; // the index last clicked, where a range starts
  #asking = false;
  #closed = false;

  constructor(element, kind, gen, picks) {
    this.#element = element;
    this.#kind = kind;
    this.#gen = gen;
    this.#picks = picks;
    element.className = kind === "file" ? "group pfiles" : "pgrid";
    element.replaceChildren();
  }

  get length() {
    return this.#items.length;
  }

  shows(element, kind, gen) {
    return element === this.#element && kind === this.#kind && gen === this.#gen;
  }

  /** Gives the element up. An answer that is still on its way is dropped. */
  close() {
    this.#closed = true;
  }

  /** Draws the entries that the engine holds beyond those shown. True when some were added. */
  async catchUp() {
    if (this.#asking) return false;
    this.#asking = true;
    const answer = await api.view("browse_items", `${this.#kind}:${this.length}`).catch(() => null);
    this.#asking = false;
    if (this.#closed || answer?.gen !== this.#gen || answer.from !== this.length) return false;
    this.#append(answer.items);
    return answer.items.length > 0;
  }

  /** A click toggles one entry. A click for a `range` picks all from the entry clicked before. */
  pick(index, range) {
    const from = range ? this.#anchor : null;
    const [first, end] = [Math.min(from ?? index, index), Math.max(from ?? index, index) + 1];
    if (from === null) this.#picks.toggle(this.#items[index]);
    else this.#items.slice(first, end).forEach((item) => this.#picks.add(item));
    this.#anchor = index;
    this.markPicked(first, end);
  }

  markPicked(first = 0, end = this.length) {
    for (let i = first; i < end; i++) {
      const picked = String(this.#picks.has(this.#items[i]));
      if (this.#cells[i].getAttribute("aria-pressed") !== picked) {
        this.#cells[i].setAttribute("aria-pressed", picked);
      }
    }
  }

  /** Asks again for the thumbnails that did not come. The query only makes the address a new one. */
  retryPictures() {
    for (const picture of this.#element.querySelectorAll("img.bad")) {
      if (Number(picture.dataset.bad) >= THUMBNAIL_TRIES) continue;
      picture.classList.remove("bad");
      picture.src = `${picture.src.split("?")[0]}?${picture.dataset.bad}`;
    }
  }

  #append(items) {
    const cell = this.#kind === "file" ? fileRow : pictureCell;
    const template = document.createElement("template");
    template.innerHTML = html`${items.map((item, i) => cell(item, this.length + i, this.#picks.has(item)))}`;
    [...template.content.children].forEach((element, i) => {
      if (this.length % BLOCK_CELLS === 0) this.#element.append(document.createElement("div"));
      this.#element.lastElementChild.append(element);
      this.#cells.push(element);
      this.#items.push(items[i]);
    });
  }
}

/** Lets a thumbnail fade in once it has come, and hides one that failed. */
export function wirePictures() {
  // Neither event bubbles.
  const watch = (type, handler) =>
    document.addEventListener(type, ({ target }) => target.matches?.(".pcell img") && handler(target), true);
  watch("load", (picture) => picture.classList.add("in"));
  watch("error", (picture) => {
    picture.dataset.bad = Number(picture.dataset.bad ?? 0) + 1;
    picture.classList.add("bad");
  });
}
