// Deleting texts. How far a deletion reaches depends on the phone, and the user is told beforehand.

import { api } from "../../shared/bridge.js";
import { T } from "../../shared/i18n.js";
import { goBack } from "../navigation.js";
import { sheet } from "../sheet.js";
import { S } from "../state.js";
import { toast } from "../toast.js";

/** Each reach: the command's two flags, and the key of its warning for one text and for a conversation. */
const SCOPES = {
  both: { sim: true, here: false, text: "delete_text_both", conv: "delete_conv_both" },
  android: { sim: true, here: false, text: "delete_text_android", conv: "delete_conv_android" },
  everywhere: { sim: false, here: false, text: "delete_text_everywhere", conv: "delete_conv_everywhere" },
  here: { sim: false, here: true, text: "w_del_here", conv: "w_del_here" },
};

/** A text that failed never left this computer, whatever the phone is able to do. */
export function deletionScope({ sms_deletes, sms_shared }, failed) {
  if (failed) return SCOPES.here;
  if (sms_deletes) return sms_shared ? SCOPES.both : SCOPES.android;
  return sms_shared ? SCOPES.everywhere : SCOPES.here;
}

/** Asks, then deletes: a "text" by its id, or a "conv" by its peer. */
export async function askDelete(what, target) {
  const failed = what === "text" && S.thread.find(({ id }) => id === target)?.status === "failed";
  const { sim, here, [what]: warning } = deletionScope(S.link, failed);
  const title = what === "text" ? T("delete_text_q") : T("delete_conv_q");
  if (!(await sheet({ title, text: T(warning), ok: T("delete"), danger: true }))) return;
  if (what === "text") {
    api.cmd({ cmd: "delete_sms", id: target, sim, here });
  } else {
    if (S.peer === target) goBack();
    api.cmd({ cmd: "delete_thread", peer: target, sim, here });
  }
}

/** Says, once and never again, that this phone keeps its own copy of deleted texts. */
export function tellDeleteRefused() {
  if (!S.link.sms_del_refused || localStorage.getItem("del_refused")) return;
  localStorage.setItem("del_refused", "1");
  toast(T("delete_refused"));
}
