/*
 * Checks how Ledger cuts files into segments of at most 8 MiB, keeps count of the verified ones,
 * and picks a number of workers for a batch.
 */
#include "ft/ledger.hpp"

#include <gmock/gmock.h>

namespace kavex::app::ft {
namespace {

using testing::ElementsAre;

constexpr std::uint64_t enormous = std::numeric_limits<std::int64_t>::max();

std::vector<Task> plan(Ledger& ledger) {
    ledger.rewind();
    std::vector<Task> tasks;
    while (const auto task = ledger.next_task()) tasks.push_back(*task);
    return tasks;
}

TEST(Ledger, PlansOnlyWhatIsNotVerified) {
    Ledger ledger;
    for (const Size size : {Size{0}, Size{}, Size{8_MiB}, Size{8_MiB + 1}}) ledger.add(size);
    const auto tasks = plan(ledger);
    // An empty or unknown size still makes one task; 8 MiB + 1 makes two, the second of a single
    // byte.
    EXPECT_THAT(tasks, ElementsAre(Task{0, 0, 0}, Task{1, 0, {}}, Task{2, 0, 8_MiB}, Task{3, 0, 8_MiB},
                                   Task{3, 8_MiB, 1}));

    EXPECT_TRUE(ledger.mark_verified(tasks[2]));
    EXPECT_FALSE(ledger.mark_verified(tasks[3]));
    ledger.mark_finished(0);
    EXPECT_THAT(plan(ledger), ElementsAre(tasks[1], tasks[4]));
    // File 2 is verified but not marked finished; files 1 and 3 still have open segments and are
    // not listed.
    EXPECT_THAT(ledger.unfinished(), ElementsAre(2));
}

TEST(Ledger, SmallBatchesGetOneWorker) {
    struct Case {
        std::vector<std::uint64_t> sizes;
        bool narrow;
        std::size_t workers;
    };
    // In the last case the sizes add up to 2^64, which wraps to 0 in 64 bits and would pass for a
    // small batch.
    const Case cases[] = {
        {{}, false, 1},
        {{3_MiB}, false, 1},
        {{1_MiB, 1_MiB - 1}, false, 1},
        {{1_MiB, 1_MiB}, false, 2},
        {{20_MiB}, false, 3},
        {{20_MiB}, true, 2},
        {{enormous, enormous, 2}, false, 3},
    };
    for (const auto& [sizes, narrow, workers] : cases) {
        Ledger ledger;
        for (const auto size : sizes) ledger.add(size);
        EXPECT_EQ(ledger.worker_count(narrow), workers) << testing::PrintToString(sizes);
    }
}

}  // namespace
}  // namespace kavex::app::ft
