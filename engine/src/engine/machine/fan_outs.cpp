// Who hears of an event that concerns several families. The order shows in the outputs and the notes.

#include "engine/machine/machine.hpp"

namespace kavex::engine {
namespace {

// The views that show something of the phone. Both ways to lose a phone, replacing and forgetting,
// end with this list, so a new view of phone data belongs here.
void mark_phone_data_changed(Step& step) {
    step.changed({View::Link, View::Contacts, View::Calls, View::Threads, View::Thread, View::Call,
                  View::Missed, View::MissedClear});
}

}  // namespace

// Does nothing while a link is up. Otherwise one family searches, and a pairing under way goes
// before the phone that is already saved.
void Machine::want_scan() {
    if (channel.link_up()) return;
    switch (pairing_stage()) {
        case PairingStage::TypedCode: typed_code.find_phones(); break;
        case PairingStage::Offer:
        case PairingStage::Held: pairing.find_phone(); break;
        case PairingStage::None: link.search(); break;
    }
}

void Machine::link_came_up() {
    // First of all, since a half-joined message or a recent hello from the last link would spoil
    // this one: such a hello would keep start_hello() from sending.
    session.reset();
    if (typed_code.searching()) {
        typed_code.on_link_up();
    } else if (pairing.offer()) {
        pairing.on_link_up();
    } else if (step.paired()) {
        if (channel.over_lan()) lan.await_proof();
        session.start_hello();
    } else {
        // Nobody is waiting for this link: no code, no offer and no paired phone.
        link.disconnect_link();
    }
}

void Machine::session_opened() {
    sound.on_session_opened();
    session.send_ready();
    log_relay.on_session_opened();
    session.send_device();
    calls.on_session_opened();
    step.changed(View::Link);
}

void Machine::on_device(const Json& message) {
    // Read before the bridge takes in the new message, so that missed calls can compare what was
    // offered before with what is offered now.
    const bool had_cs = bridge.offers("cs");
    bridge.on_device(message);
    missed.on_device(had_cs);
    text_sync.on_device();
    step.changed(View::Link);
}

void Machine::gate_opened() {
    data_sync.request_sync();
    texts.flush_outbox();
    text_sync.on_gate_opened();
    missed.flush_call_seen();
}

void Machine::link_lost(std::optional<Medium> was) {
    // Must come before calls.on_link_lost() at the end, so that the calls know of the LAN case by
    // the time they hear of the loss.
    if (was == Medium::Lan) calls.keep_call_for_relink();
    adb_qr.close();
    wifi.on_link_lost();
    log_relay.on_link_lost();
    session.reset();
    gate.on_link_lost();
    data_sync.on_link_lost();
    pairing.on_link_lost(was);
    calls.on_link_lost();
}

void Machine::call_ended() {
    wifi.stop_wifi("the call ended");
    text_sync.on_call_ended();
}

void Machine::phone_replaced() {
    // Asked before the phone is forgotten, as the answer would be lost afterwards. With no earlier
    // phone there are no photos, files or views to clear.
    const bool had_phone = step.paired();
    step.saved().forget_phone();
    bridge.forget();
    calls.forget();
    texts.forget();
    data_sync.forget();
    if (!had_phone) return;

    step.emit(Out::ForgetPhotos{});
    browse.forget();
    files.forget();
    mark_phone_data_changed(step);
}

void Machine::forget() {
    step.saved().forget_phone();
    step.emit(Out::ForgetPhotos{});
    typed_code.forget();
    pairing.forget();
    adb_qr.close();
    wifi.stop_wifi("forgotten");
    files.forget();
    browse.forget();
    link.forget();  // which is also a lost link to everyone
    calls.forget();
    texts.forget();
    data_sync.forget();
    bridge.forget();

    // Saved only after every family has forgotten, so that what is written no longer holds the
    // phone's data.
    step.save_now();
    // Both nearby links are told to disconnect and to stop, whichever of them was in use.
    step.emit(BleCmd::Disconnect{});
    step.emit(BleCmd::Stop{});
    step.emit(LanCmd::Disconnect{});
    step.emit(LanCmd::Stop{});
    mark_phone_data_changed(step);
}

void Machine::upkeep() {
    files.after_input();
    browse.after_input();
    log_relay.after_input();
}

}  // namespace kavex::engine
