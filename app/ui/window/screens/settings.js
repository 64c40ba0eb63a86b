// The Settings tab.

import { GUARDED, api } from "../../shared/bridge.js";
import { $, onClick, patch } from "../../shared/dom.js";
import { html } from "../../shared/html.js";
import { T, storeTheme, theme } from "../../shared/i18n.js";
import { ICON } from "../../shared/icons.js";
import { pathText } from "../../shared/link.js";
import { render } from "../../shared/render.js";
import { langSelect } from "../language.js";
import { page, settingRow, statusChip } from "../parts.js";
import { sheet } from "../sheet.js";
import { S } from "../state.js";
import { toast } from "../toast.js";
import { microphoneRow, notificationRow } from "./permissions.js";

const QUIET_CHECK_EVERY_MS = 45_000;
const REACH = new Map([
  ["ready", "w_wifi_ready"],
  ["phone_no_wifi", "w_wifi_none"],
  ["no_answer", "w_wifi_noanswer"],
]);

let logText = null; // as it was at the last press of "Show the log"
let wifiAsked = -Infinity;

function section(key, title, rows) {
  return html`
    <section data-key="${key}">
      <h2 class="sect">${title}</h2>
      <div class="group">${rows}</div>
    </section>
  `;
}

function button(id, label, disabled = false) {
  return html`<button class="btn" id="${id}" ${disabled && "disabled"}>${label}</button>`;
}

function switchRow(id, on, row) {
  const control = html`
    <button class="sw" id="${id}" role="switch" aria-checked="${on}" aria-label="${row.title}">
      <i></i>
    </button>
  `;
  return settingRow({ ...row, control });
}

function batteryMeter(level) {
  return html`
    <div class="bat">
      <span>${T("battery", level)}</span>
      <div class="meter"><i style="width: ${Math.min(Math.max(level, 0), 100)}%"></i></div>
    </div>
  `;
}

function phoneCard({ bridge, path }) {
  return html`
    <div class="group hdrcard">
      <div class="top">
        <span class="tile">${ICON.handset}</span>
        <div class="t">
          <b dir="auto">${bridge?.model || bridge?.name || T("sim_phone")}</b><span>${T("sim_phone")}</span>
        </div>
      </div>
      <div>${statusChip()}</div>
      <div class="via">${T("w_conn_via")}: <b>${pathText(path)}</b></div>
      ${bridge && bridge.battery !== null && batteryMeter(bridge.battery)}
    </div>
  `;
}

function simRow({ slot, name }) {
  const place = `SIM ${slot + 1}`;
  const control = html`<span class="val">${place}</span>`;
  return settingRow({ colour: "green", icon: ICON.sim, title: name || place, control });
}

/** Nothing when the phone is reached over a network anyway, or can tell nothing about its Wi-Fi. */
function wifiRow({ lan, internet, reach, can_check, checking }) {
  if (lan || internet || (!can_check && reach === "unknown")) return null;
  return settingRow({
    colour: reach === "ready" ? "green" : "blue",
    icon: ICON.wifi,
    title: T("w_wifi_row"),
    note: T(REACH.get(reach) ?? "w_wifi_unknown"),
    control: can_check && button("wifichk", checking ? T("w_wifi_checking") : T("w_wifi_check"), checking),
  });
}

function lookChoice() {
  const choice = (value, label) =>
    html`<button data-theme="${value}" aria-pressed="${theme() === value}">${label}</button>`;
  return html`
    <div class="seg" role="group" aria-label="${T("w_theme")}">
      ${choice("auto", GUARDED ? T("w_theme_auto_mac") : T("w_theme_auto"))}
      ${choice("light", T("w_theme_light"))}${choice("dark", T("w_theme_dark"))}
    </div>
  `;
}

function generalRows() {
  const { autostart, menu_bar_only: menuBarOnly } = S.native ?? {};
  return [
    settingRow({ colour: "blue", icon: ICON.globe, title: T("lang_title"), control: langSelect() }),
    settingRow({ colour: "indigo", icon: ICON.moon, title: T("w_theme"), control: lookChoice() }),
    notificationRow(),
    switchRow("internet", S.link.internet, {
      colour: "blue",
      icon: ICON.globe,
      title: T("relay_title"),
      note: T("w_internet_d"),
    }),
    microphoneRow(),
    autostart?.supported &&
      switchRow("autostart", autostart.enabled, {
        colour: "green",
        icon: ICON.handset,
        title: T("w_autostart"),
        note: autostart.status === "approval" && T("w_autostart_approval"),
      }),
    typeof menuBarOnly === "boolean" &&
      switchRow("menubaronly", menuBarOnly, {
        colour: "indigo",
        icon: ICON.window,
        title: T("w_menu_bar_only"),
        note: T("w_menu_bar_only_d"),
      }),
  ];
}

function infoRows() {
  const row = (colour, title, note, control) => settingRow({ colour, icon: ICON.doc, title, note, control });
  const version = S.native?.version;
  return [
    row("gray", T("w_show_log"), T("w_log_note"), button("showlog", T("w_show_log"))),
    S.lg?.can_offer &&
      row("blue", T("w_lg_row"), T("w_lg_row_note"), button("lgsend", T("w_lg_send"), S.lg.busy)),
    row("gray", T("w_log_save"), null, button("savelog", T("w_save"))),
    version &&
      row("gray", T("w_licences"), T("w_version", version), button("licences", T("w_licences_show"))),
    logText !== null && html`<pre class="log selectable">${logText}</pre>`,
  ];
}

function forgetRow() {
  return html`
    <button class="srow danger" id="forget">
      <span class="tile red">${ICON.forget}</span><span class="t">${T("forget_phone")}</span>
    </button>
  `;
}

function paneSettings(pane) {
  const sims = S.link.bridge?.sims ?? [];
  const wifi = wifiRow(S.link.path);
  const content = [
    html`<div class="head"><h1 class="title">${T("tab_settings")}</h1></div>`,
    phoneCard(S.link),
    sims.length > 0 && section("sims", T("sims_title"), sims.map(simRow)),
    wifi && section("wifi", T("w_wifi"), wifi),
    section("general", T("sec_general"), generalRows()),
    section("info", T("info"), infoRows()),
    section("forget", "", forgetRow()),
  ];
  patch(pane, page(content));
  checkWifiQuietly();
}

// The engine ignores a check that the phone could not answer, so asking costs nothing.
function checkWifiQuietly() {
  if (Date.now() - wifiAsked <= QUIET_CHECK_EVERY_MS) return;
  wifiAsked = Date.now();
  api.cmd({ cmd: "wifi_check" });
}

/** Has the shell save the event log in the Downloads folder, and says how that went. */
export async function saveLogFile() {
  try {
    await api.saveLog(await api.log());
    toast(T("w_log_saved"));
  } catch (error) {
    toast(error?.message ?? String(error));
  }
}

async function showLog() {
  logText = (await api.log()).join("\n");
  render();
  $(".log")?.scrollIntoView({ block: "nearest" });
}

/** Shows the value that the shell says is now in force, which may be the old one. */
async function setNativePref(name, change) {
  const value = await change;
  S.native = { ...S.native, [name]: value };
  render();
}

async function forgetPhone() {
  const sure = await sheet({ title: T("forget_q"), text: T("forget_d"), ok: T("forget_btn"), danger: true });
  if (sure) api.cmd({ cmd: "unpair" });
}

function wire() {
  onClick("button[data-theme]", (choice) => {
    storeTheme(choice.dataset.theme);
    render();
    api.broadcastPrefs();
  });
  onClick("#internet", () => api.cmd({ cmd: "internet", on: !S.link.internet }));
  onClick("#autostart", () => setNativePref("autostart", api.setAutostart(!S.native.autostart.enabled)));
  onClick("#menubaronly", () => setNativePref("menu_bar_only", api.setMenuBarOnly(!S.native.menu_bar_only)));
  onClick("#wifichk", () => api.cmd({ cmd: "wifi_check", force: true }));
  onClick("#showlog", showLog);
  onClick("#lgsend", () => api.cmd({ cmd: "log_offer" }));
  onClick("#savelog", saveLogFile);
  onClick("#licences", api.licences);
  onClick("#forget", forgetPhone);
}

export const settingsTab = { draw: paneSettings, wire };
