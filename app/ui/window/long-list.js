// Lists of any length at the price of a short one. Every row is equally high, so only those near the
// visible part need to exist, and padding stands in for the rest.

import { classes, html } from "../shared/html.js";
import { render } from "../shared/render.js";
import { ix } from "./parts.js";
import { S } from "./state.js";

// In pixels, as styles/lists.css has them.
const ROW = 66;
const HEADING = 49;
const FIRST_HEADING = 37;
const GROUP_BORDERS = 2;

// The drawn part moves in steps, so that most scroll events change nothing.
const STEP = 4 * ROW;
// More is kept above than below, because the list starts under a head that can be most of a window high.
const ABOVE = 16 * ROW;
const BELOW = 6 * ROW;

const stepOf = (scrollTop) => Math.floor(scrollTop / STEP) * STEP;

/** `items` cut into sections of {key, title(), items}; a new one starts wherever `keyOf` changes. */
export function sectionsOf(items, keyOf, titleOf) {
  const sections = [];
  for (const item of items) {
    const key = keyOf(item);
    if (sections.at(-1)?.key !== key) sections.push({ key, title: () => titleOf(item), items: [] });
    sections.at(-1).items.push(item);
  }
  return sections;
}

/**
 * Which rows lie between the heights `from` and `to` of a list. Gives the room `above` and `below` the
 * sections that show, and for each of those its rows `first` up to `end` and the `top` of its first row.
 */
export function visiblePart(sections, from, to) {
  const part = { above: 0, shown: [], below: 0 };
  let y = 0;
  sections.forEach((section, index) => {
    const heading = !section.title ? 0 : index === 0 ? FIRST_HEADING : HEADING;
    const height = heading + section.items.length * ROW + GROUP_BORDERS;
    const top = y + heading;
    const rowAt = (place) => Math.min(Math.max(Math.floor((place - top) / ROW), 0), section.items.length);
    if (y + height < from) part.above += height;
    else if (y > to) part.below += height;
    else part.shown.push({ section, index, top, first: rowAt(from), end: rowAt(to + ROW) });
    y += height;
  });
  return part;
}

/** The mark-up of a list. `row(item, style)` draws one row, which must carry that style. */
export function longList(sections, row) {
  const scrolled = stepOf(S.scrollTop);
  const { above, shown, below } = visiblePart(sections, scrolled - ABOVE, scrolled + innerHeight + BELOW);
  const drawn = shown.map(({ section, index, top, first, end }) => {
    const { key, title, items } = section;
    const place = first + Math.round((top - scrolled) / ROW);
    const padding = `${first * ROW}px 0 ${(items.length - end) * ROW}px`;
    return html`
      <section data-key="${key}">
        ${title && html`<h2 class="${classes("sect", index === 0 && "first")}">${title()}</h2>`}
        <div class="group" style="padding: ${padding}">
          ${items.slice(first, end).map((item, i) => row(item, ix(place + i)))}
        </div>
      </section>
    `;
  });
  return html`<div class="list" style="padding: ${above}px 0 ${below}px">${drawn}</div>`;
}

export function wireLongLists() {
  const follow = ({ target }) => {
    if (!target.matches?.(".page")) return;
    const moved = stepOf(target.scrollTop) !== stepOf(S.scrollTop);
    S.scrollTop = target.scrollTop;
    if (moved && target.querySelector(".list")) render();
  };
  document.addEventListener("scroll", follow, { capture: true, passive: true });
}
