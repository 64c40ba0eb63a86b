// Texts count as read and missed calls as seen only when they are really in front of the user.

import { GUARDED, api } from "../shared/bridge.js";
import { threadOf } from "./conversations.js";
import { permPageNeeded, readNative } from "./native.js";
import { S } from "./state.js";

// The system does not tell when the screen is unlocked.
const LOCKED_RECHECK_MS = 3000;

// What was last reported, so that each drawing before the engine's answer does not report it again.
let callsSeenSig = "";
let readSig = "";
let readLater;

/** Whether the tabs are in front of the user, with nothing over them. */
function looking() {
  const covered = S.call || S.adbqr?.rows?.length > 0 || (S.lg && S.lg.stage !== "idle");
  const inFront = !document.hidden && (S.focused || document.hasFocus());
  return S.link?.paired && !permPageNeeded() && !covered && inFront;
}

function maybeMarkCallsSeen() {
  if (!(S.missed > 0)) {
    callsSeenSig = "";
    return;
  }
  const listShown = S.tab === "calls" && S.callSel === null && !S.q.calls.trim();
  const signature = `${S.missed}:${S.calls[0]?.id ?? ""}`;
  if (!listShown || !looking() || signature === callsSeenSig) return;
  callsSeenSig = signature;
  api.cmd({ cmd: "calls_seen" });
}

async function maybeMarkRead() {
  const { peer } = S;
  if (S.tab !== "messages" || peer === null) return;
  const thread = threadOf(S.threads, peer);
  if (!thread?.unread) {
    readSig = "";
    return;
  }
  const signature = `${thread.key}:${thread.unread}:${thread.date}`;
  if (signature === readSig || !looking()) return;
  readSig = signature;
  if (await api.screenLocked()) {
    if (readSig === signature) readSig = "";
    clearTimeout(readLater);
    readLater = setTimeout(maybeMarkRead, LOCKED_RECHECK_MS);
  } else {
    api.cmd({ cmd: "read", peer });
  }
}

/** Tells the engine about whatever the user now sees for the first time. */
export function markSeen() {
  maybeMarkCallsSeen();
  maybeMarkRead();
}

export function watchAttention() {
  S.focused = document.hasFocus();
  addEventListener("blur", () => (S.focused = false));
  addEventListener("focus", () => {
    S.focused = true;
    markSeen();
    // The user may be back from granting a right in the system's settings.
    if (GUARDED) readNative();
  });
  const followVisibility = () => {
    document.documentElement.classList.toggle("asleep", document.hidden);
    markSeen();
  };
  document.addEventListener("visibilitychange", followVisibility);
  followVisibility();
}
