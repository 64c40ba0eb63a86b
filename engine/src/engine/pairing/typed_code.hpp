#pragma once

#include <optional>
#include <string_view>

#include "kavex_core/code_try.hpp"

#include "engine/pairing/pairing.hpp"

namespace kavex::engine {

/// Turns a typed code into a pairing offer, by asking the phones on the local network one after the other.
/// The one that shows the code answers our proof with the text of its QR code.
class TypedCode {
public:
    TypedCode(Step& step, PhoneChannel& channel, Link& link, LanSearch& lan, Pairing& pairing, Hub& hub)
        : step_(step), channel_(channel), link_(link), lan_(lan), pairing_(pairing), hub_(hub) {}

    /// The view "code_check": whether a text could be a code, and if not, why not.
    [[nodiscard]] static Json check(std::string_view text);

    [[nodiscard]] bool searching() const { return search_.has_value(); }

    void pair_code(std::string_view text);
    /// Ends the search, if there is one, and its connection.
    void stop();
    void forget() { search_.reset(); }
    void check_deadlines();

    // The rest is only for while `searching`.
    void find_phones();
    void on_link_up();
    void on_link_lost();
    void on_message(const Json& message);
    /// The phone being asked is of no use.
    void code_leave();

private:
    struct Search {
        core::CodeTry attempt;
        Timestamp typed_at = 0;
        Timestamp give_up_at = 0;
        std::optional<Timestamp> answer_due;  ///< Set while a phone is being asked.
        std::optional<Timestamp> fail_due;    ///< Gives other phones a last chance after a refusal.
        bool asked_lan = false;               ///< The link is looking for the next phone.
        bool reached = false;                 ///< Some phone has connected.
    };

    void on_share(const Json& message);
    void on_sealed_offer(const Json& message);
    void on_refusal(const Json& message);
    void on_silence();
    void code_next();
    void code_failed();
    [[nodiscard]] std::string_view failure() const;

    Step& step_;
    PhoneChannel& channel_;
    Link& link_;
    LanSearch& lan_;
    Pairing& pairing_;
    Hub& hub_;

    std::optional<Search> search_;
};

}  // namespace kavex::engine
