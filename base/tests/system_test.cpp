/*
 * Checks the small system pieces: saturating time arithmetic, the channel, interruptible sleep,
 * file descriptors and log filters. The threaded tests take their order from the channel or from
 * joining a thread, not from timing.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>

#include "kavex_base/channel.hpp"
#include "kavex_base/fd.hpp"
#include "kavex_base/log.hpp"
#include "kavex_base/thread.hpp"
#include "kavex_base/time.hpp"

namespace kavex {
namespace {

TEST(Time, SaturatesAndNeverRunsBackwards) {
    constexpr auto latest = std::numeric_limits<Timestamp>::max();
    constexpr auto earliest = std::numeric_limits<Timestamp>::min();
    EXPECT_EQ(after(latest, 1s), latest);
    EXPECT_EQ(before(earliest, 1s), earliest);
    // A start later than the end counts as no time, not as -1000 ms.
    EXPECT_EQ(elapsed(2000, 1000), 0ms);
    EXPECT_EQ(apart(latest, earliest), Duration::max());
    // Plain unsigned arithmetic would wrap here: 1 - 2 to the largest value, and -5 to 251 in
    // eight bits.
    EXPECT_EQ(saturating_sub(1U, 2), 0);
    EXPECT_EQ(saturating_cast<std::uint8_t>(-5), 0);
}

TEST(Channel, DeliversInOrderAllThatWasSentBeforeItClosed) {
    Channel<int> channel;
    EXPECT_FALSE(channel.receive_for(1ms));
    // Declared after the channel, so the thread is joined before the channel it uses is destroyed.
    const auto sender = start_thread("sender", "the sender", [&](const std::stop_token&) {
        for (int i = 0; i < 1000; ++i) channel.send(i);
        channel.close();
    });
    // Closing does not discard what is queued: receive hands out all 1000 values, 0 to 999, before
    // it comes back empty.
    int expected = 0;
    while (const auto value = channel.receive()) ASSERT_EQ(*value, expected++);
    EXPECT_EQ(expected, 1000);
    EXPECT_FALSE(channel.send(0));
}

TEST(Thread, DroppingItEndsItsSleep) {
    bool slept = true;
    try_start_thread("a name longer than fifteen bytes", [&](const std::stop_token& stop) {
        slept = sleep_for(stop, 1h);
    }).reset();
    EXPECT_FALSE(slept);
}

TEST(Fd, AClosedPeerIsAnErrorValueAndNoSignal) {
    std::array<int, 2> ends{};
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends.data()), 0);
    const Fd near{ends[0]};
    // The temporary Fd closes its end once the statement is over, leaving two bytes to read where
    // the buffer below wants three.
    ASSERT_TRUE(Fd{ends[1]}.send_all(bytes_of("ab")));

    ByteArray<3> buffer;
    EXPECT_EQ(near.read_exact(buffer).error().kind, ErrorKind::UnexpectedEof);
    EXPECT_EQ(name_of(near.send_all(buffer).error().kind), "BrokenPipe");
    // Linux fails any write to /dev/full as if the disk had no room.
    EXPECT_EQ(write_file("/dev/full", buffer).error().kind, ErrorKind::StorageFull);
}

TEST(LogFilter, TheLongestModulePathDecides) {
    // The bare WARN, given with spaces and in capitals, is the default. A path without a level
    // lets everything through, and the unknown level "loud" is ignored, so kavex_ble falls back to
    // Warn.
    const LogFilter filter{"kavex_app::storage=debug, WARN ,kavex_app=off,kavex_lan,kavex_ble=loud"};
    EXPECT_EQ(filter.level_for("kavex_app::storage"), LogLevel::Debug);
    EXPECT_EQ(filter.level_for("kavex_app::wifi"), LogLevel::Off);
    EXPECT_EQ(filter.level_for("kavex_lan"), LogLevel::Trace);
    EXPECT_EQ(filter.level_for("kavex_ble"), LogLevel::Warn);
}

}  // namespace
}  // namespace kavex
