/*
 * Turns the saved text into a running machine, then passes inputs through it one step at a time.
 * start() restores state and key, builds the Machine on them and returns the first outputs, with a
 * flag for damage. After that, handle() and internet_open() begin a step with the current time,
 * let the machine act and collect its outputs with finish(). The state between calls lives in the
 * Machine, which the const methods read without beginning a step.
 */
#include "kavex_engine/engine.hpp"

#include "kavex_base/base64.hpp"
#include "kavex_base/record.hpp"

#include "engine/machine/machine.hpp"

namespace kavex::engine {
namespace {

struct Loaded {
    Saved saved;
    core::KeyPair key;
    std::optional<std::string_view> damage;
};

/// What can't be used is replaced, so that the program always starts.
Loaded load(std::optional<std::string_view> text) {
    auto read = text.and_then(read_record<Saved>);
    std::optional<std::string_view> damage;
    // No text at all is a first start, not damage; only text that fails to parse is reported.
    if (text && !read) damage = "the saved state could not be read, starting afresh";

    Saved saved = std::move(read).value_or(Saved{});
    saved.stores.settle_after_load();
    // Fills in `ble` for a paired state that lacks it: a true `lan_last` leaves it false, a false
    // one makes it true.
    if (saved.bridge_pub && !saved.ble) saved.ble = !saved.lan_last;

    auto key = unb64(saved.static_priv).and_then(core::KeyPair::from_private);
    if (!key) {
        // Without a saved `bridge_pub` no pairing depends on the old key, so a new one is made
        // without a report.
        if (saved.bridge_pub)
            damage = "this computer's key could not be read, the phone must be paired again";
        key = core::KeyPair::generate();
        saved.static_priv = b64(key->private_bytes());
    }
    return {.saved = std::move(saved), .key = *key, .damage = damage};
}

}  // namespace

Engine::Started Engine::start(Config config, std::optional<std::string_view> saved, Timestamp now) {
    Loaded loaded = load(saved);
    auto machine =
        std::make_unique<Machine>(Identity{std::move(config), loaded.key}, std::move(loaded.saved), now);
    // Notes belong to the machine's step, so damage found while loading has to wait until the
    // machine exists.
    if (loaded.damage) machine->step.note("storage: {}", *loaded.damage);
    machine->want_scan();
    Outs outs = machine->step.finish();
    return {.engine = Engine{std::move(machine)},
            .outs = std::move(outs),
            .saved_damaged = loaded.damage.has_value()};
}

Engine::Engine(std::unique_ptr<Machine> machine) : machine_(std::move(machine)) {}
Engine::Engine(Engine&&) noexcept = default;
Engine& Engine::operator=(Engine&&) noexcept = default;
Engine::~Engine() = default;

Outs Engine::handle(Timestamp now, const In& input) {
    machine_->step.begin(now);
    machine_->handle(input);
    return machine_->step.finish();
}

Json Engine::view(std::string_view what, std::string_view arg) const {
    return machine_->view(what, arg);
}

Outs Engine::last_save() {
    // A pending forget comes first, so that the save below already sees what it changed.
    if (machine_->link.forget_pending()) machine_->forget();
    machine_->step.save_if_dirty();
    return machine_->step.finish();
}

std::optional<RelayCredentials> Engine::internet_credentials() const {
    return machine_->link.internet_credentials();
}

Outs Engine::internet_open(Timestamp now) {
    if (!machine_->link.relay_wanted()) return {};
    machine_->step.begin(now);
    machine_->open_relay();
    return machine_->step.finish();
}

LinkFacts Engine::link_facts() const {
    return machine_->link_facts();
}

const std::vector<std::string>& Engine::notes() const {
    return machine_->step.notes();
}

}  // namespace kavex::engine
