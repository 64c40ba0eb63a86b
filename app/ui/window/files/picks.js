// The engine saves no more in one transfer.
const MAX_PICKS = 500;

/** The items of the phone that the user has picked for saving, of any kind, in the order of picking. */
export class Picks {
  #sizes = new Map();

  get count() {
    return this.#sizes.size;
  }

  get bytes() {
    return [...this.#sizes.values()].reduce((sum, size) => sum + size, 0);
  }

  get ids() {
    return [...this.#sizes.keys()];
  }

  has(item) {
    return this.#sizes.has(item.id);
  }

  /** Picks the item, unless the limit is reached. */
  add(item) {
    if (this.count < MAX_PICKS) this.#sizes.set(item.id, item.s);
  }

  toggle(item) {
    if (!this.#sizes.delete(item.id)) this.add(item);
  }

  clear() {
    this.#sizes.clear();
  }
}
