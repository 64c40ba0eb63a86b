// A call that comes, is answered or ends puts other buttons under the pointer. The second click of a
// double click must not land on them: it could end the call just answered, or quit the program.

const STAGE_GUARD_MS = 700;

let stage = null;
let stageAt = -Infinity;

/** "ringing" for an incoming call that rings, "ended", "live" for any other call, null for none. */
export function callStage(call) {
  if (!call) return null;
  if (call.state === "ended") return "ended";
  return call.state === "ringing" && !call.outgoing ? "ringing" : "live";
}

/** To be told of the call at every drawing. */
export function noteCallStage(call) {
  if (callStage(call) === stage) return;
  stage = callStage(call);
  stageAt = performance.now();
}

export function wireClickGuard() {
  const dropEarlyClick = (event) => {
    if (performance.now() - stageAt >= STAGE_GUARD_MS) return;
    event.preventDefault();
    event.stopPropagation();
  };
  document.addEventListener("click", dropEarlyClick, { capture: true });
}
