import { api } from "../shared/bridge.js";
import { on } from "../shared/dom.js";
import { html } from "../shared/html.js";
import { LANGS, T, language, storeLanguage } from "../shared/i18n.js";
import { render } from "../shared/render.js";

/** Makes `code` the language of both pages. */
export function setLang(code) {
  storeLanguage(code);
  render();
  api.broadcastPrefs();
}

export function langSelect() {
  const option = ([code, name]) =>
    html`<option value="${code}" ${code === language() && "selected"}>${name}</option>`;
  return html`
    <span class="select">
      <select id="lang" aria-label="${T("lang_title")}">
        ${LANGS.map(option)}
      </select>
    </span>
  `;
}

export function wireLanguage() {
  on("change", "#lang", (select) => setLang(select.value));
}
