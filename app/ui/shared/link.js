// The view "link": taking it in, and putting the state of the link into words.

import { T } from "./i18n.js";

const text = (value) => (typeof value === "string" ? value : "");
const number = (value) => (Number.isFinite(value) ? value : null);

function deviceReport(report) {
  if (typeof report !== "object" || report === null) return null;
  const sims = Array.isArray(report.sims) ? report.sims : [];
  return {
    model: text(report.model),
    name: text(report.name),
    battery: number(report.battery),
    // Older phones say "charging" where newer ones say "chg".
    charging: (report.chg ?? (report.charging ? 1 : 0)) === 1,
    sims: sims
      .filter((sim) => Number.isInteger(sim?.slot))
      .map((sim) => ({ slot: sim.slot, name: text(sim.name), sig: number(sim.sig), ns: sim.ns === 1 })),
  };
}

/**
 * The view as the pages keep it. Its `bridge` is whatever the phone sent, so it is given a known shape
 * here, once: {model, name, battery or null, charging, sims: [{slot, name, sig or null, ns}]}, or null.
 */
export function receiveLink(view) {
  return view ? { ...view, bridge: deviceReport(view.bridge) } : null;
}

/** The nearby way over which the phone is reached, or an empty text. */
export function nearbyPathText(path) {
  if (path?.lan) return path.hotspot ? T("w_lan_hotspot") : T("w_lan_wifi");
  if (path?.ble && path.carrying) return path.hotspot ? T("w_bt_hotspot") : T("w_bt_wifi");
  if (path?.carrying) return T("w_wifi_alone");
  return path?.ble ? T("w_bluetooth") : "";
}

/** The way over which the phone is reached, or a dash. */
export function pathText(path) {
  return path?.internet ? T("relay_connected") : nearbyPathText(path) || "—";
}

/** Why the search of the local network failed, or an empty text when there is nothing to say. */
export function lanDiagText(diagnosis) {
  switch (diagnosis?.kind) {
    case "computer_offline":
      return T("w_lan_offline");
    case "firewall_blocked":
      return diagnosis.windows ? T("w_lan_fw_win") : T("w_lan_fw_mac");
    case "client_isolation":
      return T("w_lan_iso");
    case "different_network":
      return diagnosis.phone_ssid && diagnosis.pc_ssid
        ? T("w_lan_diff_named", diagnosis.phone_ssid, diagnosis.pc_ssid)
        : T("w_lan_diff");
    case "phone_wifi_off":
      return diagnosis.hs_name ? T("w_lan_phone_hs", diagnosis.hs_name) : T("w_lan_phone_off");
    default:
      return "";
  }
}

/** The phone's refusal of the local-network link, else that link's diagnosis, else an empty text. */
export function lanProblemText(link) {
  if (link.lan_refused === "unknown") return T("w_lan_ref_unknown", T("forget_phone"));
  if (link.lan_refused === "multi_off" || link.lan_refused === "off") return T("w_lan_ref_off");
  return lanDiagText(link.lan_diag);
}
