// Telling the user why the other side of a call cannot hear them, or they cannot hear it.

import { GUARDED } from "../shared/bridge.js";
import { T } from "../shared/i18n.js";
import { readNative } from "./native.js";
import { S } from "./state.js";
import { toast } from "./toast.js";

// A newer report, or the end of the call, voids one that still waits for the preferences.
let micEvent = 0;
// Held back while the call is muted, when nobody expects to be heard.
let micNotice = null;

/**
 * The key of the notice for a failed microphone, or null when there is nothing to say. `before` is the
 * permission as it was known before the report, `native` the preferences as read after it.
 */
export function micNoticeKey({ why, granted }, { before, native, inCall }) {
  // A system that is still asking for the permission delivers silence too.
  const allowed = granted === true || (before === "granted" && native?.mic === "granted");
  if (why === "silent" && !(inCall && allowed)) return null;
  if (why === "blocked") return "w_mic_blocked_mac";
  if (why === "no microphone") return "w_mic_missing_mac";
  if (granted === true) return "w_mic_input_mac";
  if (native?.mic === "denied") return "w_mic_blocked_mac";
  return native?.mic_input === false ? "w_mic_missing_mac" : "w_mic_input_mac";
}

async function onMicrophone(event) {
  const mine = ++micEvent;
  const before = S.native?.mic;
  micNotice = null;
  await readNative();
  if (mine !== micEvent || event.ok) return;
  const key = micNoticeKey(event, { before, native: S.native, inCall: S.call !== null });
  if (S.call?.muted) micNotice = key;
  else if (key) toast(T(key));
}

export function onAudio(event) {
  if (event.what === "mic" && GUARDED) onMicrophone(event);
  else if (event.ok) return;
  else if (event.what === "mic") toast(T("w_mic_blocked"));
  else toast(GUARDED ? T("w_speaker_blocked_mac") : T("w_speaker_blocked"));
}

/** Shows a held notice once the call is unmuted, and drops it when the call is over. */
export function followCall(call) {
  if (!call || call.state === "ended") {
    micEvent += 1;
    micNotice = null;
  } else if (micNotice && !call.muted) {
    toast(T(micNotice));
    micNotice = null;
  }
}
