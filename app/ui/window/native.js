// The shell's preferences, and the two rights that the system grants: notifications and the microphone.

import { GUARDED, api } from "../shared/bridge.js";
import { render } from "../shared/render.js";
import { S } from "./state.js";

let newestRead = 0;
let permShowing = false;
let permClosed = false;

/** Whether a right has still to be asked for, or was refused. */
export const permBad = (state) => state === "unknown" || state === "denied";

export const anyPermBad = () => permBad(S.native.notif) || permBad(S.native.mic);

function markPermPageSeen() {
  S.native = { ...S.native, perm_seen: true };
  api.permSeen();
}

/** Reads the preferences into `S.native` and draws. Only the newest of overlapping reads counts. */
export async function readNative() {
  const read = ++newestRead;
  const prefs = await api.nativePrefs();
  if (read !== newestRead) return;
  S.native = prefs;
  if (GUARDED && prefs && !prefs.perm_seen && !permShowing && !anyPermBad()) markPermPageSeen();
  render();
}

/** Whether the one-time permissions page stands in for the tabs. Once up, it stays until it is closed. */
export function permPageNeeded() {
  if (!GUARDED || !S.link?.paired || !S.native || S.native.perm_seen || permClosed) return false;
  return permShowing || anyPermBad();
}

export function permPageShown() {
  permShowing = true;
}

export function closePermPage() {
  permClosed = true;
  markPermPageSeen();
  render();
}
