// The steps of a tick, in their order. Each compares the time with one that it has kept; none counts ticks.

#include "engine/machine/machine.hpp"

namespace kavex::engine {

void Machine::on_tick() {
    wifi.expire_check();
    log_relay.tick();
    files.expire_question();
    browse.tick();
    wifi.refresh_flags();
    text_sync.flush_when_due();

    typed_code.check_deadlines();
    pairing.expire_offer();
    link.search_again();
    calls.check_relink();
    calls.check_open_call();
    link.close_if_not_secure();
    session.keep_alive();

    if (!calls.live()) sound.report_flow(session.rx_bytes());
    calls.repeat_decline();
    calls.tick_call();
    sound.report_quality();

    texts.expire_outbox();
    texts.flush_outbox();
    gate.drop_stale();
    adb_qr.close_if_finished();
    link.forget_when_due();
    if (calls.live()) step.changed(View::CallTime);
}

}  // namespace kavex::engine
