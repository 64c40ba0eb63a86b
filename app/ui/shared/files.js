// The words for a file transfer, from the view "files".

import { RTL, T, language } from "./i18n.js";

const NO_LINK = ["allow_nearby", "location_off", "hotspot_failed", "own_hotspot", "no_answer", "bad_answer"];

const FAILURES = new Map([
  ["call", "w_f_e_call"],
  ...NO_LINK.map((code) => [code, "w_f_e_net"]),
  ["cancelled", "w_f_e_stopped"],
  ["offer_gone", "w_f_e_gone"],
  ["missing", "w_f_e_gone"],
  ["perm", "w_f_e_perm"],
  ["space", "w_f_e_space"],
  ["unavailable", "w_f_e_old"],
  ["pc_write", "w_f_e_pc_write"],
  ["pc_full", "w_f_e_pc_full"],
  ["pc_read", "w_f_e_pc_read"],
]);

// Whoever picked the files here cannot be told to send them again from the phone.
const PICK_FAILURES = new Map([
  ["missing", "w_b_e_gone"],
  ["pc_write", "w_b_e_write"],
  ["pc_full", "w_b_e_full"],
]);

// An empty bar looks broken.
const LEAST_BAR_PERCENT = 2;

/** A size in decimal units, such as "1.4 MB". */
export function fmtBytes(bytes) {
  if (bytes >= 1e9) return `${(bytes / 1e9).toFixed(1)} GB`;
  if (bytes >= 1e6) return `${(bytes / 1e6).toFixed(bytes < 1e8 ? 1 : 0)} MB`;
  if (bytes >= 1e3) return `${Math.round(bytes / 1e3)} KB`;
  return `${Math.floor(bytes)} B`;
}

/** A size to put into a sentence. Right to left it is isolated, or the unit would part from its number. */
export function sizeText(bytes) {
  return RTL.includes(language()) ? `\u2066${fmtBytes(bytes)}\u2069` : fmtBytes(bytes);
}

/** Why a transfer or a listing failed. `pick` is true when the user chose the items on this computer. */
export function fileErr(code, pick) {
  return T((pick && PICK_FAILURES.get(code)) || FAILURES.get(code) || "w_f_e_other");
}

/** The offer that can be answered now, or null. One that comes during a transfer waits for its end. */
export function openOffer(files) {
  return files.busy ? null : files.offer;
}

export function offerText({ count, size }) {
  return T("w_f_offer_d", count, sizeText(size));
}

export function directionText(files) {
  return T(files.recv ? "w_f_receiving" : "w_f_sending");
}

export function doneText(files) {
  return T(files.recv ? "w_f_got_d" : "w_f_sent_d", files.done || files.count);
}

/** How many files there are beyond the first `listed`. The view's own list of names is cut short. */
export function unlistedCount(files, listed) {
  return Math.max(files.count, files.names.length, listed) - listed;
}

/** The style of a progress bar's fill. */
export function barWidth(files) {
  return `width: ${Math.max(files.percent, LEAST_BAR_PERCENT)}%`;
}
