#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kavex_core/pair.hpp"

#include "engine/link/session.hpp"

namespace kavex::engine {

/// Takes a pairing offer to the phone that made it. The old pairing stands until that phone says yes.
class Pairing {
public:
    Pairing(Step& step, const Identity& identity, PhoneChannel& channel, Link& link, LanSearch& lan,
            Session& session, Hub& hub)
        : step_(step),
          identity_(identity),
          channel_(channel),
          link_(link),
          lan_(lan),
          session_(session),
          hub_(hub) {}

    /// Never `TypedCode`, which comes before there is an offer.
    [[nodiscard]] PairingStage stage() const;
    /// The offer that is being tried, unless it is held.
    [[nodiscard]] const core::Offer* offer() const;
    [[nodiscard]] const std::optional<std::string>& error() const { return error_; }
    /// While the offer is held: the kind of computer that the phone would drop for us.
    [[nodiscard]] std::optional<std::string> peer_full() const;

    /// An offer from a QR code. A link that is up is closed: it may lead to another phone.
    void pair_with(core::Offer offer);
    /// An offer that the phone on this link has just given us, on the link that was made for it.
    void pair_here(core::Offer offer, Timestamp deadline);
    /// Gives up everything of an earlier attempt.
    void start_afresh();
    /// Tells the user why an attempt came to nothing.
    void fail(std::string_view error);
    void replace();
    void cancel();

    /// Sets the links looking for the offer's phone.
    void find_phone();
    void on_link_up();
    void on_link_lost(std::optional<Medium> was);

    void on_pair_ok();
    void on_pair_err(const Json& message);
    void on_peer_full(const Json& message);

    void expire_offer();
    void forget() { attempt_.reset(); }

private:
    struct Attempt {
        core::Offer offer;
        Timestamp deadline = 0;
        std::optional<std::string> peer_full;  ///< Set while the offer is held for the user's choice.
        bool replace_chosen = false;
    };

    void begin(core::Offer offer, Timestamp deadline);
    void send_pair(bool replace);

    Step& step_;
    const Identity& identity_;
    PhoneChannel& channel_;
    Link& link_;
    LanSearch& lan_;
    Session& session_;
    Hub& hub_;

    std::optional<Attempt> attempt_;
    std::optional<std::string> error_;
};

/// The offer in a picture of a QR code, given as a data URL or as bare base64.
[[nodiscard]] std::optional<core::Offer> offer_from_data_url(std::string_view data);

}  // namespace kavex::engine
