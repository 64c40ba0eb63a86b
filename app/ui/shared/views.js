import { api } from "./bridge.js";

/** Brings each view into a page's state, whether it comes with an event or as the answer to a question. */
export class Views {
  #takers;
  #changes = new Map();

  /** `takers` are pairs of a view's name and the function that stores its value, which may be null. */
  constructor(takers) {
    this.#takers = new Map(takers);
  }

  get names() {
    return [...this.#takers.keys()];
  }

  /** Takes the value that an event brought. A view that the page has no use for is ignored. */
  changed(name, value) {
    this.#changes.set(name, (this.#changes.get(name) ?? 0) + 1);
    this.#takers.get(name)?.(value);
  }

  async ask(name) {
    const changes = this.#changes.get(name);
    const value = await api.view(name);
    // An answer travels by way of another thread, so the event of a later change can overtake it.
    if (changes === this.#changes.get(name)) this.#takers.get(name)(value);
  }
}
