#include "finder.hpp"

#include "kavex_base/thread.hpp"

namespace kavex::lan {
namespace {

constexpr auto search_pauses = std::to_array<Duration>({1s, 2s, 4s, 5s});
constexpr auto pair_pauses = std::to_array<Duration>({1s, 1s, 2600ms});
constexpr auto code_pauses = std::to_array<Duration>({700ms});

}  // namespace

void Finder::run(const Search& search, const UnprovenPlaces& unproven, const std::stop_token& stop) const {
    const auto round = [&] {
        return find_paired(search, unproven.to_avoid(UnprovenPlaces::Clock::now()), snapshot_(), stop);
    };
    repeat(round, search_pauses, stop);
}

void Finder::run(const Pair& pair, const std::stop_token& stop) const {
    repeat([&] { return connect_pairing(pair, snapshot_(), stop); }, pair_pauses, stop);
}

void Finder::run(const PairCode& code, const std::stop_token& stop) const {
    Places dead;
    repeat([&] { return find_for_code(code, dead, snapshot_(), stop); }, code_pauses, stop);
}

void Finder::repeat(const std::function<RoundResult()>& round, std::span<const Duration> pauses,
                    const std::stop_token& stop) const {
    std::string last_plain_note;
    for (std::size_t failures = 0;; ++failures) {
        auto result = round();
        if (stop.stop_requested()) return;
        if (result) return report_(std::move(result));

        const Missed& missed = result.error();
        if (missed.diag || std::exchange(last_plain_note, missed.note) != missed.note)
            report_(std::move(result));
        if (!sleep_for(stop, pauses[std::min(failures, pauses.size() - 1)])) return;
    }
}

}  // namespace kavex::lan
