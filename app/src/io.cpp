/*
 * Carries out what the engine asks for: each output goes to a link, the sound, the storage, the
 * file transfer or the pages. Control and audio frames take the relay or Bluetooth, depending on
 * which one holds the link. Changed views are sent to the pages at once, except the contacts,
 * which are held back so that they go out at a limited rate. The queue and the sink are kept by
 * reference and must outlive this object.
 */
#include "io.hpp"

#include "kavex_base/environment.hpp"
#include "kavex_base/overloaded.hpp"

namespace kavex::app {

using engine::BleCmd;
using engine::Engine;
using engine::Out;

namespace {

// The least time between two announcements of the contacts that apply or the loop's turns bring
// about.
constexpr Duration contacts_spacing = 250ms;

}  // namespace

// The setting is read once, here; a later change of the variable has no effect on a running
// program.
Io::Io(const AppInfo& info, const std::filesystem::path& data_dir, Shared& shared, const EventSink& sink)
    : Io(info, data_dir, shared, sink,
         LinkChoice::from_setting(environment("KAVEX_TRANSPORT").value_or(""))) {}

Io::Io(const AppInfo& info, const std::filesystem::path& data_dir, Shared& shared, const EventSink& sink,
       LinkChoice choice)
    : bluetooth(choice, info.services.bluetooth, *shared.queue, sink),
      relay(info.relay_hosts, *shared.queue),
      sound(info.services.sound, info.services.mic_probe, shared.queue, sink),
      store(data_dir, info.services.vault,
            [&queue = *shared.queue] {
                // This is posted rather than handled on the spot, so the notice reaches the engine
                // as a message of its own, after the outputs now being carried out.
                queue.post(Msg::Notice{"storage: the state could not be saved (tried again by itself)"});
            }),
      shared_(shared),
      sink_(sink),
      lan_(choice, info.services.network, *shared.queue),
      wifi_(*shared.queue) {}

void Io::apply(const Engine& engine, engine::Outs outs) {
    // Taken once for the whole batch, so that all its frames go over the same link.
    const auto facts = engine.link_facts();
    for (Out& out : outs) {
        match(
            out,
            [&](Out::Control& control) {
                // The bytes are moved out only on the Bluetooth path.
                facts.relay_link ? relay.control(control.bytes)
                                 : bluetooth.write_control(std::move(control.bytes));
            },
            [&](Out::Audio& audio) {
                facts.relay_link ? relay.audio(audio.bytes) : bluetooth.write_audio(std::move(audio.bytes));
            },
            [&](Out::Ble& command) { apply_ble(command, facts); },
            [&](Out::Lan& command) { lan_.run(std::move(command)); },
            [&](Out::Wifi& command) { wifi_.run(command); },
            [&](Out::Ft& command) { shared_.files.run(std::move(command)); },
            [&](Out::Changed changed) { on_changed(engine, changed.name); },
            [&](Out::Play& play) { sound.play(play.samples); },
            [&](Out::Voice voice) { sound.voice(voice.on, Clock::now()); },
            [&](Out::Save& save) { store.save_state(std::move(save.text)); },
            [&](Out::Photo& photo) { store.save_photo(photo.hash, photo.bytes); },
            [&](Out::ForgetPhotos) { store.forget_photos(); },
            [&](Out::Notify& notify) {
                const auto& [kind, title, body, peer, key] = notify;
                sink_({{"ev", "notify"},
                       {"kind", kind},
                       {"title", title},
                       {"body", body},
                       {"peer", peer},
                       {"key", key}});
            },
            [&](Out::TextsSeen& seen) { sink_({{"ev", "texts_seen"}, {"keys", seen.keys}}); });
    }
}

void Io::apply_ble(const BleCmd& command, const engine::LinkFacts& facts) {
    match(
        command, [&](const BleCmd::Scan& scan) { bluetooth.scan(scan, facts); },
        [&](BleCmd::Disconnect) { facts.relay_link ? relay.disconnect() : bluetooth.disconnect(); },
        [&](BleCmd::Stop) { bluetooth.stop(); });
}

void Io::on_changed(const Engine& engine, std::string_view view) {
    if (view != "contacts") return announce(engine, view);
    // The change is noted first, then let out at once if it is due. Otherwise the note stays, and
    // several changes in a row end in one announcement with the latest state.
    contacts_postponed_ = true;
    announce_postponed(engine, Clock::now(), false);
}

void Io::announce(const Engine& engine, std::string_view view) const {
    Json event{{"ev", "changed"}, {"what", view}};
    // These two are bare signals: the pages get the name without a view, and the engine is not
    // asked for one.
    const bool is_signal = view == "call_time" || view == "missed_clear";
    sink_(event.set("data", is_signal ? Json{} : engine.view(view)));
}

void Io::announce_postponed(const Engine& engine, Instant now, bool ticking) {
    // Each photo that arrives changes the contacts, and the window can't take all of them that often,
    // however fast the photos come. Those that wait may change them again; the tick lets them out anyway.
    const bool due = now - contacts_told_ >= contacts_spacing && (ticking || shared_.queue->empty());
    // If the contacts were told at 0 ms, a change at 100 ms waits. From 250 ms on it goes out on
    // the first turn that finds the queue empty, or on the next tick.
    if (!contacts_postponed_ || !due) return;
    contacts_postponed_ = false;
    contacts_told_ = now;
    announce(engine, "contacts");
}

// The loop calls this at its end and before it replaces the engine, so that nothing the old engine
// began runs on under the new one.
void Io::stop_everything() {
    relay.cancel();
    sound.voice(false, Clock::now());
    wifi_.run(engine::WifiCmd::Stop{});
    shared_.files.run(engine::FtCmd::Cancel{});
    // Pictures of the old phone must not be shown for the next one, so the cache goes too.
    shared_.files.run(engine::FtCmd::BrowseStop{.clear_cache = true});
    lan_.run(engine::LanCmd::Stop{});
    bluetooth.stop();
}

}  // namespace kavex::app
