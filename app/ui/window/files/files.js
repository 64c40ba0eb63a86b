// The Files tab.

import { patch } from "../../shared/dom.js";
import { T } from "../../shared/i18n.js";
import { head, page } from "../parts.js";
import { render } from "../render.js";

export const filesTab = { draw: (pane) => patch(pane, page(head(T("tab_files")))), wire() {} };
export const filesChanged = render;
export const phoneChanged = render;
export function phoneSay() {}
