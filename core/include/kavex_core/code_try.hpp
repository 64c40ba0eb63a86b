#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kavex_base/time.hpp"
#include "kavex_core/network.hpp"
#include "kavex_core/pair_code.hpp"

namespace kavex::core {

/// One attempt to pair by a typed code. Several phones may have to be asked, and each proof gives one of
/// them a guess at the code, so both asks and proofs are limited.
class CodeTry {
public:
    static constexpr unsigned max_asks = 4;    // at one place
    static constexpr unsigned max_proofs = 6;  // in all

    /// What the attempt has met so far.
    struct Tally {
        unsigned proofs = 0;
        unsigned wrong = 0;  ///< Phones that checked our proof and hold another code.
        bool locked = false;
        bool refused = false;       ///< For another reason, by a phone that is not at the last place.
        bool refused_last = false;  ///< For another reason, at the last place.
        bool silent_any = false;
        bool silent_twice = false;  ///< At one place.
    };

    explicit CodeTry(std::string code) : code_(std::move(code)) {}

    [[nodiscard]] const Tally& tally() const { return tally_; }
    /// The place that is being asked.
    [[nodiscard]] std::optional<Place> current() const;
    [[nodiscard]] bool proved() const { return current_ && current_->proved; }

    /// Starts an exchange at `place` and gives our share, unless a limit forbids it.
    [[nodiscard]] std::optional<Key> ask(const Place& place);
    [[nodiscard]] std::optional<Digest> proof(ByteView phone_share);
    [[nodiscard]] std::optional<std::string> open(ByteView sealed) const;

    // The ways in which an exchange ends without an offer.
    /// The place is of no use, and is not asked again.
    void leave();
    void silent();
    void refused(std::string_view reason, bool at_last_place);
    void link_over() { current_.reset(); }

    /// The places that the next search leaves out, sorted.
    [[nodiscard]] std::vector<Place> skip() const;
    /// The places that it tries after the others, sorted.
    [[nodiscard]] std::vector<Place> behind() const;

    /// When to give up, if what was met so far sets a time. It only ever moves closer.
    std::optional<Timestamp> fail_at(Timestamp now);

private:
    struct Seen {
        unsigned asks = 0;
        unsigned silences = 0;
        bool done = false;
    };

    struct Exchange {
        Place place;
        pair_code::Device device;
        bool proved = false;
    };

    [[nodiscard]] bool is_spent(const Seen& seen) const;
    [[nodiscard]] std::optional<Duration> patience() const;

    std::string code_;
    std::optional<Exchange> current_;
    std::map<Place, Seen> seen_;
    Tally tally_;
    std::optional<Timestamp> deadline_;
};

}  // namespace kavex::core
