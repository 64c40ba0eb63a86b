// What is said around a list of the phone's items: a line above it, and a box or a spinner below.

import { fileErr } from "../../shared/files.js";
import { html } from "../../shared/html.js";
import { T } from "../../shared/i18n.js";
import { ICON } from "../../shared/icons.js";

/** The line above the list. `list` is the kind's record in the view "browse". */
export function noteAbove(kind, list) {
  if (list.closed) return "";
  if (list.err) return list.n > 0 ? fileErr(list.err, true) : "";
  if (kind === "file" && list.loaded) return T("w_b_files_note", T("p_files"), T("p_send"));
  if (list.partial) return T("w_b_partial", T("p_files"), T("p_more"));
  return list.n > 0 ? T("w_b_hint") : "";
}

function messageBox(icon, title, text, button) {
  return html`
    <div class="empty pempty">
      <div class="halo">${icon}</div>
      <b>${title}</b>${text && html`<div>${text}</div>`}${button}
    </div>
  `;
}

/** What stands at the end of the list, or in its place. `heldByCall`: a call on the phone holds it up. */
export function boxBelow(kind, list, heldByCall) {
  const nothing = list.n === 0;
  if (list.closed) {
    return messageBox(ICON.image, T("w_b_closed_t"), T("w_b_closed_d", T("p_files"), T("p_allow")));
  }
  if (list.err && nothing) {
    const again = html`<button class="btn" id="pagain">${T("try_again")}</button>`;
    return messageBox(ICON.image, T("w_b_failed"), fileErr(list.err, true), again);
  }
  if (list.loading && nothing && heldByCall) return messageBox(ICON.phone, T("w_f_paused"));
  if (list.loading) return html`<div class="pspin" role="status"></div>`;
  return list.loaded && nothing ? messageBox(kind === "file" ? ICON.doc : ICON.image, T("w_b_none")) : "";
}
