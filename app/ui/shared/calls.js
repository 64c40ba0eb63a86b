// The rows of the call log, and the words for a call.

import { dayKey } from "./dates.js";
import { T } from "./i18n.js";
import { ICON } from "./icons.js";
import { sameNum } from "./numbers.js";

const OUTGOING = 2;

const FAILURES = new Map([
  ["another call is active", "fail_line_busy"],
  ["call did not start", "fail_not_started"],
  ["no SIM available for calls", "fail_no_sim"],
  ["emergency numbers must be dialed on the phone itself", "fail_emergency"],
]);

/** Why a call failed, from the phone's own words for it. */
export function failureText(err) {
  return T(FAILURES.get(err) ?? "fail_other");
}

/** How far a call has got, in words; null once there is a time to show in their place. */
export function progressText(call, ringingText) {
  if (call.state === "ringing") return ringingText;
  if (call.state === "dialing") return call.far_ringing ? T("ringing_progress") : T("calling");
  if (call.state === "ended") return T("call_ended");
  if (call.away || (call.state === "connecting" && !call.outgoing)) return T("status_connecting");
  return call.answered_at ? null : T("calling");
}

/** The whole seconds since a call was answered. */
export function secondsOf(call, now) {
  return Math.max(0, Math.floor((now - call.answered_at) / 1000));
}

export function kindText(call) {
  if (call.type === OUTGOING) return T("call_out");
  return call.missed ? T("call_missed") : T("call_in");
}

export function kindIcon(call) {
  return call.type === OUTGOING ? ICON.arrowOut : ICON.arrowIn;
}

function repeats(call, newer) {
  const alike = call.type === newer.type && call.missed === newer.missed;
  return alike && sameNum(call.num, newer.num) && dayKey(call.ts) === dayKey(newer.ts);
}

/** Each run of like calls with one number on one day as {call: its newest, count, unseen: a count}. */
export function groupCalls(calls) {
  const groups = [];
  for (const call of calls) {
    if (groups.length === 0 || !repeats(call, groups.at(-1).call)) groups.push({ call, count: 0, unseen: 0 });
    groups.at(-1).count += 1;
    if (call.unseen) groups.at(-1).unseen += 1;
  }
  return groups;
}
