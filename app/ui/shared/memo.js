/**
 * `compute`, remembering its last result for as long as it is given the very same arguments. Views are
 * replaced and never changed in place, so a view's identity stands for its content.
 */
export function memo(compute) {
  let last = null;
  return (...args) => {
    if (!last || args.some((arg, i) => arg !== last.args[i])) last = { args, result: compute(...args) };
    return last.result;
  };
}
