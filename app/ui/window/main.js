// The main window's page.
//
// It keeps no phone data of its own. Events bring the latest views into the record `S` (events.js), each
// screen describes itself from that record alone (screens/), and whatever the user does leaves as a
// command, whose outcome comes back as another event.

import { MAC, SOFTWARE_RENDERING, api } from "../shared/bridge.js";
import { applyTheme, preferredLanguage } from "../shared/i18n.js";
import { renderWith } from "../shared/render.js";
import { watchAttention } from "./attention.js";
import { load, onEvent } from "./events.js";
import { drawWindow, wireWindow } from "./frame.js";
import { wireKeys } from "./keys.js";
import { setLang } from "./language.js";
import { S } from "./state.js";

const root = document.documentElement;
root.classList.add("framed");
root.classList.toggle("macbar", MAC);
root.classList.toggle("software", SOFTWARE_RENDERING);

renderWith(drawWindow, () => S.call !== null);
api.on(onEvent);
wireWindow();
wireKeys();
watchAttention();
applyTheme();
setLang(preferredLanguage());
load();
