// The pages' only way to the rest of the program: the object `kavex` that the shell injects.

const bridge = globalThis.kavex;
const invoke = (name, args = {}) => bridge.invoke(name, args);

export const MAC = bridge?.platform === "mac";
export const LINUX = bridge?.platform === "linux";

/** The system keeps a keyring and grants rights, so the pages wait for the one and ask for the other. */
export const GUARDED = MAC || LINUX;

/** The web view paints without a GPU, where blur and endless motion cost a whole core. */
export const SOFTWARE_RENDERING = bridge?.softwareRendering === true;

/** "Kavex-log-" and the time in UTC, with every separator a hyphen. */
export function logFileName(date) {
  return `Kavex-log-${date.toISOString().slice(0, 19).replace(/[T:]/g, "-")}`;
}

export const api = {
  /** The named view, or null when the runtime does not answer in time. */
  view: (what, arg = "") => invoke("view", { what, arg }),
  /** Sends a page command. There is no answer: its outcome arrives as events. */
  cmd: (cmd) => invoke("command", { cmd }),
  on: (handler) => bridge.listen("kavex", handler),

  photo: (hash) => `kavex-photo://localhost/${encodeURIComponent(hash)}`,
  thumb: (id) => `kavex-thumb://localhost/${encodeURIComponent(id.replace(":", "-"))}`,

  log: () => invoke("log_lines"),
  saveLog: (lines) => invoke("save_log", { name: logFileName(new Date()), lines }),
  filesPick: () => invoke("files_pick"),
  filesShow: (name) => invoke("files_show", { name: name || null }),
  screenLocked: () => invoke("screen_locked").catch(() => false),
  updateOpen: () => invoke("update_open"),
  licences: () => invoke("licences_show"),
  quit: () => invoke("app_quit"),

  native: (labels) => invoke("set_native_labels", { labels }),
  nativePrefs: () => invoke("native_prefs"),
  requestNotifications: (openSettings) => invoke("request_notifications", { openSettings }),
  requestMic: (openSettings) => invoke("request_mic", { openSettings }),
  permSeen: () => invoke("perm_page_seen"),
  setAutostart: (on) => invoke("set_autostart", { on }),
  setMenuBarOnly: (on) => invoke("set_menu_bar_only", { on }),
  setDnd: (on) => invoke("set_dnd", { on }),
  broadcastPrefs: () => invoke("broadcast_prefs"),

  windowDo: (name) => invoke(name),
  startDragging: () => bridge.startDragging(),
  hide: (reason = "action") => invoke("panel_hide", { reason }),
  resize: (height) => invoke("panel_resize", { height }),
  openMain: (tab = null, peer = null) => invoke("panel_open_main", { tab, peer }),
};
