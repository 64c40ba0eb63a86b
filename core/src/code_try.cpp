/*
 * Keeps the state of a search that tries one pairing code at several places. ask opens an exchange
 * and makes it current, proof and open work on it, and leave, silent or refused ends it. What was
 * learned outlives the exchange: seen_ holds it for each place and tally_ for the whole search,
 * and from these come the lists of places and the deadline.
 */
#include "kavex_core/code_try.hpp"

namespace kavex::core {
namespace {

// How long the search goes on after bad news, in case another phone holds the code.
constexpr Duration short_patience = 3s;
constexpr Duration long_patience = 8s;

}  // namespace

std::optional<Place> CodeTry::current() const {
    if (!current_) return std::nullopt;
    return current_->place;
}

std::optional<Key> CodeTry::ask(const Place& place) {
    // Dropped before the limits are checked, so after a refused ask nothing is current.
    current_.reset();
    Seen& seen = seen_[place];
    if (seen.done || seen.asks >= max_asks || tally_.proofs >= max_proofs) return std::nullopt;
    ++seen.asks;
    current_ = Exchange{place, pair_code::Device{code_, /*lan=*/true}};
    return current_->device.share();
}

std::optional<Digest> CodeTry::proof(ByteView phone_share) {
    if (!current_ || current_->proved || tally_.proofs >= max_proofs) return std::nullopt;
    const auto proof = current_->device.proof(phone_share);
    // A share that the device rejects is not counted, but the device gives no second proof, so
    // this exchange is over.
    if (!proof) return std::nullopt;
    ++tally_.proofs;
    current_->proved = true;
    return proof;
}

std::optional<std::string> CodeTry::open(ByteView sealed) const {
    if (!proved()) return std::nullopt;
    return current_->device.open(sealed);
}

void CodeTry::leave() {
    if (current_) seen_[current_->place].done = true;
    current_.reset();
}

void CodeTry::silent() {
    tally_.silent_any = true;
    // The place is not marked done, so it may be asked again.
    if (current_ && ++seen_[current_->place].silences >= 2) tally_.silent_twice = true;
    current_.reset();
}

void CodeTry::refused(std::string_view reason, bool at_last_place) {
    if (!current_) return;
    // Before a proof was made, "wrong" can say nothing about the code and counts as a plain
    // refusal.
    if (reason == "wrong" && proved()) {
        ++tally_.wrong;
    } else if (reason == "locked") {
        tally_.locked = true;
    } else if (at_last_place) {
        tally_.refused_last = true;
    } else {
        tally_.refused = true;
    }
    leave();
}

bool CodeTry::is_spent(const Seen& seen) const {
    // One silence is forgiven until some place calls the code wrong. After that, a single silence
    // spends a place.
    const unsigned silences_allowed = tally_.wrong == 0 ? 1 : 0;
    return seen.done || seen.asks >= max_asks || seen.silences > silences_allowed;
}

std::vector<Place> CodeTry::skip() const {
    std::vector<Place> places;
    for (const auto& [place, seen] : seen_) {
        if (is_spent(seen)) places.push_back(place);
    }
    return places;
}

std::vector<Place> CodeTry::behind() const {
    std::vector<Place> places;
    for (const auto& [place, seen] : seen_) {
        if (seen.silences > 0 && !is_spent(seen)) places.push_back(place);
    }
    return places;
}

std::optional<Duration> CodeTry::patience() const {
    if (tally_.wrong > 0) return short_patience;
    if (tally_.locked || tally_.refused) return long_patience;
    if (tally_.silent_twice) return short_patience;
    return std::nullopt;
}

std::optional<Timestamp> CodeTry::fail_at(Timestamp now) {
    const auto wait = patience();
    if (!wait) return std::nullopt;
    const Timestamp due = after(now, *wait);
    // The deadline only moves earlier. If 8 s are granted at 0 s and 3 s at 2 s, it goes from 8 s
    // to 5 s, and a later call cannot push it back.
    deadline_ = std::min(due, deadline_.value_or(due));
    return deadline_;
}

}  // namespace kavex::core
