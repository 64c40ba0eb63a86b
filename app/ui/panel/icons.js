// The shared icons, and those that only the panel shows.

import { html } from "../shared/html.js";
import { ICON, outline } from "../shared/icons.js";

const STRIKE = "M4 3.5l16 17";

export const I = {
  ...ICON,
  bellOff: outline(
    `M4.5 17c1.2-1.4 1.7-3 1.7-7.4M9 4.6a5.8 5.8 0 0 1 8.8 5c0 1.9.1 3.2.3 4.3M4.5 17H13M10 20.3h4${STRIKE}`,
  ),
  open: outline(
    "M10.5 4.5H7A2.5 2.5 0 0 0 4.5 7v10A2.5 2.5 0 0 0 7 19.5h10a2.5 2.5 0 0 0 2.5-2.5v-3.5" +
      "M14.5 4H20v5.5M20 4l-8.5 8.5",
  ),
  power: outline("M12 3.2v8.3M7.2 6.3a8 8 0 1 0 9.6 0"),
  wifiOff: outline(
    "M2.8 9.2a13.6 13.6 0 0 1 4-2.6M11 5.6a13.6 13.6 0 0 1 10.2 3.6M6 12.7a9 9 0 0 1 4-2.1" +
      `M15.2 11a9 9 0 0 1 2.8 1.7M9.2 16a4.4 4.4 0 0 1 5.6 0M12 19.2v.1${STRIKE}`,
  ),
  bolt: html`
    <svg class="bolt" viewBox="0 0 12 14" fill="currentColor" aria-hidden="true">
      <path d="M7.4.5 1.4 8h3.9l-.7 5.5L10.6 6H6.7z" />
    </svg>
  `,
};
