#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

#include "kavex_base/time.hpp"
#include "kavex_core/network.hpp"

namespace kavex::lan {

/// The places that lately took a connection, or called us, without turning out to be the phone. Without
/// this, a stranger who inherits the phone's address, or who keeps calling, would win every search.
class UnprovenPlaces {
public:
    using Clock = std::chrono::steady_clock;

    void note(const core::Place& place, Clock::time_point now) {
        std::erase_if(entries_, [&](const Entry& entry) { return entry.place == place; });
        if (entries_.size() == capacity) entries_.erase(entries_.begin());
        entries_.push_back({place, now});
    }

    [[nodiscard]] std::vector<core::Place> to_avoid(Clock::time_point now) const {
        std::vector<core::Place> places;
        for (const Entry& entry : entries_) {
            if (entry.fresh(now)) places.push_back(entry.place);
        }
        return places;
    }

    [[nodiscard]] bool holds(const core::Place& place, Clock::time_point now) const {
        return std::ranges::any_of(
            entries_, [&](const Entry& entry) { return entry.place == place && entry.fresh(now); });
    }

private:
    static constexpr std::size_t capacity = 16;
    static constexpr Duration memory = 60s;

    struct Entry {
        core::Place place;
        Clock::time_point noted;

        [[nodiscard]] bool fresh(Clock::time_point now) const { return now - noted < memory; }
    };

    std::vector<Entry> entries_;  ///< Oldest first.
};

}  // namespace kavex::lan
