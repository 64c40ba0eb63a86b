#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "kavex_base/json.hpp"
#include "kavex_base/time.hpp"
#include "kavex_core/network.hpp"

#include "data/stores.hpp"

namespace kavex::engine {

/// The call that was placed or answered here, kept so that it outlives a restart or a lost link.
struct OpenCall {
    std::string id;
    std::string number;
    bool outgoing = false;
    std::uint64_t started = 0;                 ///< ms since 1970
    std::optional<std::uint64_t> answered_at;  ///< ms since 1970
    bool bye = false;                          ///< The user has hung up, and the phone has yet to.

    static void fields(auto& self, auto& field) {
        field.required("id", self.id);
        field.required("number", self.number);
        field.required("outgoing", self.outgoing);
        field.required("started", self.started);
        field.optional("answered_at", self.answered_at);
        field.optional("bye", self.bye);
    }
};

/// A place, saved as the pair of its host and port.
struct SavedPlace : core::Place {
    using Pair = std::pair<std::string, std::uint16_t>;

    SavedPlace(core::Place place = {}) : core::Place(std::move(place)) {}
    explicit SavedPlace(Pair pair) : core::Place{std::move(pair.first), pair.second} {}

    [[nodiscard]] Pair saved() const { return {host, port}; }
};

/// All that survives a restart. Keys are in URL-safe base64.
struct Saved {
    std::string static_priv;                ///< Our long-term private key, which outlasts any pairing.
    std::optional<std::string> bridge_pub;  ///< The phone's public key: present exactly while paired.
    bool internet = false;                  ///< The user allows the relay.
    Stores stores;
    std::optional<SavedPlace> lan_last;  ///< Where the phone last was on the local network.
    std::optional<Json> lan_net;         ///< Its last report of its networks.
    std::optional<bool> ble;             ///< The pairing was made over Bluetooth.
    std::optional<OpenCall> open_call;
    std::optional<std::int64_t> call_sim;  ///< The slot that the user chose for calls.

    void forget_phone() { *this = {.static_priv = std::move(static_priv)}; }

    static void fields(auto& self, auto& field) {
        field.required("static_priv", self.static_priv);
        field.optional("bridge_pub", self.bridge_pub);
        field.optional("internet", self.internet);
        field.required("stores", self.stores);
        field.optional("lan_last", self.lan_last);
        field.optional("lan_net", self.lan_net);
        field.optional("ble", self.ble);
        field.optional("open_call", self.open_call);
        field.optional("call_sim", self.call_sim);
    }
};

}  // namespace kavex::engine
