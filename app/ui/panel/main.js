// The floating panel's page: the phone at a glance, a call, a number to dial and a quick reply.
//
// It works as the main window does. Events bring the latest views into the record `S` (events.js), each
// view describes itself from that record (views/), and what the user does leaves as a command. The page
// is loaded once and lives on while the shell shows and hides its window.

import { api } from "../shared/bridge.js";
import { renderWith } from "../shared/render.js";
import { load, onEvent, readPrefs, watchPrefs } from "./events.js";
import { drawPanel, wirePanel } from "./frame.js";
import { S } from "./state.js";

renderWith(drawPanel, () => S.call !== null);
api.on(onEvent);
wirePanel();
watchPrefs();
readPrefs();
drawPanel();
load();
