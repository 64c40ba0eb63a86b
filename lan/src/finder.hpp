#pragma once

#include <functional>

#include "discover.hpp"
#include "unproven.hpp"

namespace kavex::lan {

/// Repeats the rounds of one search, on a thread of its own, until it finds a phone or is stopped.
class Finder {
public:
    /// `report` hears of every round, except of one that was stopped or that has nothing new to say.
    Finder(SnapshotSource snapshot, std::function<void(RoundResult)> report)
        : snapshot_(std::move(snapshot)), report_(std::move(report)) {}

    void run(const Search& search, const UnprovenPlaces& unproven, const std::stop_token& stop) const;
    void run(const Pair& pair, const std::stop_token& stop) const;
    void run(const PairCode& code, const std::stop_token& stop) const;

private:
    /// The last of the `pauses` between rounds is kept from then on.
    void repeat(const std::function<RoundResult()>& round, std::span<const Duration> pauses,
                const std::stop_token& stop) const;

    SnapshotSource snapshot_;
    std::function<void(RoundResult)> report_;
};

}  // namespace kavex::lan
