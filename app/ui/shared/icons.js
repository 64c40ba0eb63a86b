// One family of icons: a 24-unit square, drawn in the colour of the surrounding text.

import { html } from "./html.js";

/** An icon of round strokes along the SVG path `d`. */
export const outline = (d) =>
  html`<svg
    viewBox="0 0 24 24"
    fill="none"
    stroke="currentColor"
    stroke-width="1.8"
    stroke-linecap="round"
    stroke-linejoin="round"
    aria-hidden="true"
  >
    <path d="${d}" />
  </svg>`;

const solid = (d) =>
  html`<svg viewBox="0 0 24 24" fill="currentColor" aria-hidden="true"><path d="${d}" /></svg>`;

/** The path of a circle. */
export const circle = (x, y, r) => `M${x - r} ${y}a${r} ${r} 0 1 0 ${2 * r} 0a${r} ${r} 0 1 0 ${-2 * r} 0`;

/** The path of a rectangle whose corners have the radius `r`. */
export function box(x, y, width, height, r) {
  const [across, down] = [width - 2 * r, height - 2 * r];
  const corner = (dx, dy) => `a${r} ${r} 0 0 1 ${dx * r} ${dy * r}`;
  return (
    `M${x + r} ${y}h${across}${corner(1, 1)}v${down}${corner(-1, 1)}` +
    `h${-across}${corner(-1, -1)}v${-down}${corner(1, -1)}z`
  );
}

function gear() {
  const point = (radius, degrees) => {
    const angle = (degrees * Math.PI) / 180;
    return `${(12 + radius * Math.sin(angle)).toFixed(2)} ${(12 - radius * Math.cos(angle)).toFixed(2)}`;
  };
  const tooth = (at) => [point(7, at - 19), point(9.5, at - 11), point(9.5, at + 11), point(7, at + 19)];
  return `M${[0, 60, 120, 180, 240, 300].flatMap(tooth).join("L")}z`;
}

const HANDSET =
  "M5.6 3.6h2.3c.6 0 1.1.4 1.3.9l1.1 3.1c.2.5 0 1.1-.4 1.4L8.2 10.4a11.6 11.6 0 0 0 5.4 5.4L15 14.1" +
  "c.3-.4.9-.6 1.4-.4l3.1 1.1c.5.2.9.7.9 1.3v2.3c0 1.2-1 2.1-2.2 2C10.5 19.8 4.2 13.5 3.6 5.8" +
  "c-.1-1.2.8-2.2 2-2.2z";
const HANDSET_DOWN =
  "M22.4 13.4l-1.6 1.6c-.4.4-1 .5-1.6.3l-2.9-1.4c-.5-.3-.8-.8-.7-1.3l.2-2.2a11.6 11.6 0 0 0-7.6 0l.2 2.2" +
  "c.1.5-.2 1-.7 1.3l-2.9 1.4c-.6.2-1.2.1-1.6-.3l-1.6-1.6c-.8-.8-.8-2.2.1-3 5.9-5 14.7-5 20.6 0" +
  " .9.8.9 2.2.1 3z";
const BUBBLE =
  "M12 3.8c5 0 8.8 3.4 8.8 7.7s-3.8 7.7-8.8 7.7c-1.1 0-2.2-.2-3.2-.5L4 20.4l1.2-4" +
  "c-1.3-1.3-2-3-2-4.9 0-4.3 3.8-7.7 8.8-7.7z";
const MIC = `${box(9, 3, 6, 11, 3)}M5.5 11.2a6.5 6.5 0 0 0 13 0M12 17.8V21`;
const DIAL_DOTS = [4, 9.4, 14.8].flatMap((y) => [6, 12, 18].map((x) => circle(x, y, 1.9))).join("");

export const ICON = {
  calls: outline(HANDSET),
  phone: outline(HANDSET),
  end: outline(HANDSET_DOWN),
  contacts: outline(`${circle(12, 8, 4)}M4.5 20.2c.7-3.3 3.7-5.2 7.5-5.2s6.8 1.9 7.5 5.2`),
  person: solid(
    `${circle(12, 7, 4.6)}M3 20.2c0-3.9 4-6.4 9-6.4s9 2.5 9 6.4c0 1-.6 1.5-1.5 1.5h-15c-.9 0-1.5-.5-1.5-1.5z`,
  ),
  messages: outline(BUBBLE),
  chat: outline(BUBBLE),
  keypad: solid(DIAL_DOTS + circle(12, 20.2, 1.9)),
  settings: outline(gear() + circle(12, 12, 2.9)),
  trash: outline(
    "M4 6.5h16M9 6.5l.7-3h4.6l.7 3M6 6.5l.9 12.2a2 2 0 0 0 2 1.8h6.2a2 2 0 0 0 2-1.8L18 6.5M10 10.5v6m4-6v6",
  ),
  search: outline(`${circle(10.8, 10.8, 6.8)}M15.8 15.8l4.6 4.6`),
  send: outline("M21 12 4.2 4.2 7 12l-2.8 7.8zM7 12h6"),
  mic: outline(MIC),
  micoff: outline(`${MIC}M4 3.5l16 17`),
  plus: outline("M12 5v14M5 12h14"),
  chevL: outline("M15 5l-7 7 7 7"),
  chevR: outline("M9 5l7 7-7 7"),
  back: outline("M8.6 5.5H19a2 2 0 0 1 2 2v9a2 2 0 0 1-2 2H8.6L2.8 12zM11.5 9.5l5 5m0-5-5 5"),
  wifi: outline(
    "M2.8 9.2a13.6 13.6 0 0 1 18.4 0M6 12.7a9 9 0 0 1 12 0M9.2 16a4.4 4.4 0 0 1 5.6 0" +
      circle(12, 19.2, 0.4),
  ),
  files: outline("M4 14v3.5A2.5 2.5 0 0 0 6.5 20h11a2.5 2.5 0 0 0 2.5-2.5V14M12 15V4M7.8 8 12 3.8 16.2 8"),
  globe: outline(`${circle(12, 12, 9)}M3 12h18M12 3c-5 5-5 13 0 18 5-5 5-13 0-18`),
  bell: outline("M4.5 17c1.2-1.4 1.7-3 1.7-7.4a5.8 5.8 0 0 1 11.6 0c0 4.4.5 6 1.7 7.4zM10 20.3h4"),
  moon: outline("M10.2 3.7a8.5 8.5 0 1 0 10.1 10.1A7.4 7.4 0 0 1 10.2 3.7z"),
  sim: outline(`M7 3h7l5 5v11a2 2 0 0 1-2 2H7a2 2 0 0 1-2-2V5a2 2 0 0 1 2-2z${box(8.5, 11, 7, 6.5, 1)}`),
  handset: outline(`${box(6.5, 2.5, 11, 19, 2.5)}M10.8 18h2.4`),
  doc: outline(`${box(5, 3, 14, 18, 2.5)}M9 8h6M9 12h6M9 16h3.5`),
  forget: outline(`${circle(12, 12, 9)}M9 9l6 6m0-6-6 6`),
  arrowIn: outline("M18 6 6 18M6 8.5V18h9.5"),
  arrowOut: outline("M6 18 18 6M8.5 6H18v9.5"),
  image: outline(`${box(3, 4, 18, 16, 3)}${circle(8.6, 9.4, 1.4)}M4.5 19l10-7.5L21 16`),
  smile: outline(`${circle(12, 12, 9)}M8.3 14.2a4.4 4.4 0 0 0 7.4 0M9 9.2v1M15 9.2v1`),
  window: outline(`${box(3, 4.5, 18, 15, 2.5)}M3 9h18`),
  minimise: outline("M6 12h12"),
  close: outline("M6.5 6.5l11 11m0-11-11 11"),
};
