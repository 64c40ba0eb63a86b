/*
 * Runs the engine on one thread. Each turn takes a message from the queue or makes a tick, gives
 * it to the engine or answers it from the current state, and has Io carry out the outputs. Storage
 * is looked at before the message is handled, because a retry that succeeds replaces the engine,
 * and the message must then go to the new one. When the queue is finished, the state is saved a
 * last time and everything is stopped.
 */
#include "loop.hpp"

#include <utility>

#include <malloc.h>

#include "kavex_base/overloaded.hpp"

namespace kavex::app {

namespace {

using engine::In;
using engine::LanIn;

constexpr Duration tick_period = 250ms;

engine::Config config_of(const AppInfo& info) {
    return {.name = info.name,
            .model = info.model.empty() ? "Computer" : info.model,
            .os = info.os,
            .app = info.app,
            .folder = info.save_dir};
}

// The pages know four words for five states: a vault that failed to open is "locked" to them as
// well.
std::string_view word_for(Health health) {
    switch (health) {
        case Health::Ok: return "ok";
        case Health::KeyLost: return "lost";
        case Health::Absent: return "absent";
        case Health::Locked:
        case Health::VaultFailed: break;
    }
    return "locked";
}

// Empty when the storage is in order; greet_pages then adds no note.
std::string_view start_notice(Health health) {
    switch (health) {
        case Health::VaultFailed:
            return "storage: the keyring did not open, the saved pairing waits (the window asks)";
        case Health::Locked:
            return "storage: the keyring is locked, the saved pairing waits (tried again by itself)";
        case Health::Absent:
            return "storage: no keyring service runs, the saved pairing waits (tried again by itself)";
        case Health::KeyLost:
            return "storage: the key of the saved state is gone, the SIM phone has to be paired again";
        case Health::Ok: break;
    }
    return {};
}

bool is_storage_retry(const Msg& message) {
    const auto* command = std::get_if<Msg::Command>(&message);
    return command && command->json["cmd"] == "storage_retry";
}

}  // namespace

// Io gets the member sink_ and not the parameter, as it keeps a reference to it.
Loop::Loop(const AppInfo& info, const std::filesystem::path& data_dir, Shared& shared, EventSink sink)
    : queue_(*shared.queue),
      sink_(std::move(sink)),
      config_(config_of(info)),
      io_(info, data_dir, shared, sink_) {
    start_engine(io_.store.load_state());
    greet_pages(start_notice(io_.store.health()));
    // Both clocks start now, so the first tick comes after a full period and the first timed retry
    // after a full interval.
    last_tick_ = last_retry_ = Clock::now();
    storage_word_ = word_for(io_.store.health());
}

void Loop::start_engine(std::optional<std::string_view> saved) {
    auto started = engine::Engine::start(config_, saved, now_ms());
    // A damaged state is dealt with before the new engine's outputs are applied, since a Save
    // among them would write a new one.
    if (started.saved_damaged) io_.store.keep_lost();
    engine_ = std::move(started.engine);
    io_.apply(*engine_, std::move(started.outs));
}

// The note goes through the engine, and its outputs are applied before the pages are told to
// reload.
void Loop::greet_pages(std::string_view note) {
    if (!note.empty()) io_.apply(*engine_, engine_->handle(now_ms(), LanIn::Note{std::string{note}}));
    io_.announce(*engine_, "threads");
    io_.announce(*engine_, "missed");
    sink_({{"ev", "reload"}});
}

void Loop::run() {
    while (true) {
        auto message = next_message();
        // No message means either that a tick is due or that the queue has ended; only the second
        // ends the loop.
        if (!message && queue_.finished()) break;

        const bool retry_asked = message && is_storage_retry(*message);
        watch_storage(retry_asked);
        // A storage retry has been dealt with entirely by watch_storage and never reaches the
        // engine. It doesn't count as a tick either.
        if (!retry_asked) message ? handle(std::move(*message)) : tick();
        io_.announce_postponed(*engine_, Clock::now(), !message);
    }
    wind_up();
}

void Loop::wind_up() {
    // Of these last outputs only the saves and the forgetting of photos are carried out. The save
    // may not prompt, so that the program's end doesn't wait for an answer from the user.
    for (engine::Out& out : engine_->last_save()) {
        auto* save = std::get_if<engine::Out::Save>(&out);
        if (save) io_.store.save_state(std::move(save->text), Prompt::Never);
        if (std::holds_alternative<engine::Out::ForgetPhotos>(out)) io_.store.forget_photos();
    }
    // All at once, before any is waited for: a relay that hangs on its name server must not keep a
    // transfer from removing its part files.
    io_.stop_everything();
}

std::optional<Msg> Loop::next_message() {
    // A due tick comes first, however busy the queue is.
    const Instant due = last_tick_ + tick_period;
    // After a tick at 1000 ms, this waits for a message until 1250 ms. From then on it returns
    // nothing without looking at the queue, and the loop ticks.
    return Clock::now() < due ? queue_.receive_until(due) : std::nullopt;
}

void Loop::tick() {
    // The time is that of the tick itself and not of when it was due. A tick due at 250 ms that
    // runs at 400 ms puts the next at 650 ms, so late ticks don't pile up.
    last_tick_ = Clock::now();
    io_.sound.check_mic(last_tick_);
    step(In::Tick{});
}

// Events become engine inputs here, and step runs before the message is destroyed, so a
// local-network frame keeps its receipt until it has been handled. Questions are answered from the
// current state and cause no step.
void Loop::handle(Msg message) {
    match(
        message,
        [this](Msg::Relay& relay) { finish_step(io_.relay.event(std::move(relay), *engine_, Clock::now())); },
        [this](Msg::Ble& event) {
            // While the relay holds the link, Bluetooth events are dropped before they are
            // translated, so they can neither close the engine's link nor report an error to the
            // pages.
            if (!engine_->link_facts().relay_link) step(io_.bluetooth.to_input(std::move(event)));
        },
        [this](Msg::Lan& event) { step(LanLink::to_input(event)); },
        [this](Msg::Mic& mic) {
            // A frame that the sound side doesn't accept is dropped here.
            if (io_.sound.accept(mic)) step(In::Mic{std::move(mic.frame)});
        },
        [this](Msg::Notice notice) { step(LanIn::Note{std::string{notice.text}}); },
        [this](Msg::Wifi& event) { step(std::move(event)); },
        [this](Msg::Ft& event) { step(std::move(event)); },
        [this](Msg::Command& command) { step(std::move(command)); },
        [this](Msg::View& question) { question.reply->send(view(question.what, question.arg)); },
        [this](Msg::LogLines& question) { question.reply->send(engine_->notes()); });
}

Json Loop::view(std::string_view what, std::string_view arg) const {
    // These two states belong to Io, so the engine is not asked for them.
    if (what == "storage") return word_for(io_.store.health());
    if (what == "bluetooth") return io_.bluetooth.error();
    return engine_->view(what, arg);
}

void Loop::step(const In& input) {
    finish_step(engine_->handle(now_ms(), input));
}

// Follows every input, whether it came through step or the relay. The outputs go first, so that
// the relay's update and the scan that may be due see their effects. The link is checked last.
void Loop::finish_step(engine::Outs outs) {
    io_.apply(*engine_, std::move(outs));
    io_.relay.update(*engine_, Clock::now());
    io_.bluetooth.scan_when_due(Clock::now());
    release_memory_of_lost_link();
}

void Loop::release_memory_of_lost_link() {
    // A link takes its unfinished lists and messages with it, which a phone can drive to tens of
    // megabytes. Unasked, the allocator would keep them for the life of the program.
    const bool linked = engine_->link_facts().link_up;
    // The exchange stores the new state and gives the old one, so the trim runs once, on the turn
    // from linked to unlinked, and not on each step without a link.
    if (std::exchange(linked_, linked) && !linked) malloc_trim(0);
}

// Called on every turn of the loop. A retry the user asks for may show a prompt; a timed one may
// not, as it would come up unasked.
void Loop::watch_storage(bool user_asks) {
    const bool retrying = user_asks || timed_retry_due();
    if (retrying) retry_storage(user_asks ? Prompt::Allowed : Prompt::Never);

    // The page that asked waits for this event, even if nothing has changed.
    const auto word = word_for(io_.store.health());
    // Without a retry the event is sent only when the word differs from the one last told.
    if (retrying || word != storage_word_) sink_({{"ev", "changed"}, {"what", "storage"}, {"data", word}});
    storage_word_ = word;
}

bool Loop::timed_retry_due() const {
    // A success replaces the engine, which would throw away a pairing that has begun.
    const Health health = io_.store.health();
    // A vault that failed to open is not tried again by time, only when the user asks, and a lost
    // key leaves nothing to wait for.
    return (health == Health::Locked || health == Health::Absent) &&
           Clock::now() - last_retry_ >= Storage::retry_interval && engine_->view("link")["pairing"] != true;
}

void Loop::retry_storage(Prompt prompt) {
    // Set before the attempt and for both kinds of retry, so that after a failure or a request by
    // the user the next timed one waits a full interval.
    last_retry_ = Clock::now();
    const auto saved = io_.store.retry(prompt);
    // Nothing to load leaves the running engine and its links as they are.
    if (!saved) return;
    // The old engine's links must end before it is replaced, as the new one knows nothing of them.
    // The pages are greeted last, when the restored engine can answer them.
    io_.stop_everything();
    start_engine(saved);
    greet_pages("storage: the keyring opened on a later try, the pairing is back");
}

}  // namespace kavex::app
