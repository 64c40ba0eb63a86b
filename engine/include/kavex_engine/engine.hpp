#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kavex_base/json.hpp"
#include "kavex_base/time.hpp"
#include "kavex_engine/in.hpp"
#include "kavex_engine/out.hpp"

namespace kavex::engine {

/// What the engine is told about this computer.
struct Config {
    std::string name;
    std::string model;
    std::string os;
    std::string app;     ///< version and platform
    std::string folder;  ///< for received files
};

enum class PairingStage {
    None,
    Offer,      ///< a QR code's offer waits for a link, or for the phone's answer
    Held,       ///< the phone is full, and the user has yet to choose
    TypedCode,  ///< phones are being asked about a typed code
};

/// What the runtime needs to know to choose among the links.
struct LinkFacts {
    bool paired = false;
    std::optional<bool> paired_over_ble;
    bool knows_lan_place = false;    ///< the phone has been seen on the local network
    std::uint32_t lan_failures = 0;  ///< connections in a row that gave no session
    bool internet = false;           ///< the user allows the relay
    PairingStage pairing = PairingStage::None;
    std::size_t offer_addresses = 0;  ///< of the offer, in `PairingStage::Offer`
    bool forget_pending = false;      ///< the user has just unpaired
    bool link_up = false;
    bool relay_link = false;  ///< the relay carries the link
    bool has_call = false;    ///< in any state, ended too
};

/// What both ends show the relay to be put through to each other.
struct RelayCredentials {
    std::string room;
    std::string authorisation;
};

struct Machine;

/// The whole session with the phone, as a state machine with no thread, clock or I/O of its own.
///
/// It takes one input at a time and answers with what is to be done. Nothing here fails: trouble becomes
/// a note, a field of a view or an output. For one thread only.
class Engine {
public:
    struct Started;

    /// `saved` is the text of the last `Out::Save`, if there is one.
    [[nodiscard]] static Started start(Config config, std::optional<std::string_view> saved, Timestamp now);

    Engine(Engine&&) noexcept;
    Engine& operator=(Engine&&) noexcept;
    ~Engine();

    /// One step. Its outputs end with a save, when one is due, and with the views that changed.
    [[nodiscard]] Outs handle(Timestamp now, const In& input);

    /// Built afresh on every call. Null for a name that is no view.
    [[nodiscard]] Json view(std::string_view what, std::string_view arg = {}) const;

    /// Saves are spaced out, so one may be owed at exit. This gives it, if so. An unpairing that was still
    /// waiting for the phone to hear of it is carried out first.
    [[nodiscard]] Outs last_save();

    /// Nothing unless the relay is allowed and there is no other link or pairing.
    [[nodiscard]] std::optional<RelayCredentials> internet_credentials() const;

    /// The relay has the phone: makes it the link. No outputs when it is no longer wanted.
    [[nodiscard]] Outs internet_open(Timestamp now);

    [[nodiscard]] LinkFacts link_facts() const;

    /// The event log, oldest line first.
    [[nodiscard]] const std::vector<std::string>& notes() const;

private:
    explicit Engine(std::unique_ptr<Machine> machine);

    std::unique_ptr<Machine> machine_;
};

struct Engine::Started {
    Engine engine;
    Outs outs;
    /// The saved text was refused, or the key of its pairing was unusable. The save among `outs` replaces
    /// it, so keep a copy before carrying them out.
    bool saved_damaged = false;
};

}  // namespace kavex::engine
