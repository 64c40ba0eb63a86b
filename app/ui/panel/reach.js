// Whether the paired phone can be used, and if not, why.

import { T } from "../shared/i18n.js";
import { lanProblemText } from "../shared/link.js";

/** A Bluetooth problem says nothing about a session that the network or the relay carries. */
export function isConnected({ link, btBad }) {
  return link.phase === "secure" && (!btBad || link.path.lan || link.path.internet);
}

/** What stands in the way, never empty. A computer without Bluetooth still hears about its network. */
export function disconnectReasons({ link, btBad }) {
  const reasons = [btBad && T("w_bt_unavailable"), lanProblemText(link)].filter(Boolean);
  return reasons.length > 0 ? reasons : [T("gate_paused")];
}
