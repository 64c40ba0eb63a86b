/*
 * Checks the limits of a queue that takes audio, control and other messages: audio past its cap is
 * dropped, while control and other messages still get in.
 */
#include "queue.hpp"

#include <gtest/gtest.h>

namespace kavex::app {
namespace {

std::size_t drain(Queue& queue) {
    std::size_t count = 0;
    while (queue.receive_until(Clock::now())) ++count;
    return count;
}

TEST(Queue, AFloodOfAudioIsCutOffAndLeavesRoomForTheRest) {
    Queue queue;
    for (int round = 0; round < 2; ++round) {
        for (int packet = 0; packet < 1000; ++packet) queue.post_audio(Msg::Notice{});
        queue.post_control(Msg::Notice{}, 100);
        queue.post(Msg::Notice{});
        // 1000 packets go in, the cap plus one control and one plain message come out. The second
        // round shows that draining frees the room.
        EXPECT_EQ(drain(queue), Queue::max_audio_packets + 2);
    }
}

TEST(Queue, WhileControlFramesPileUpAudioIsDroppedAndTheirSenderIsToldToWait) {
    Queue queue;
    std::size_t frames = 0;
    for (; !queue.crowded(); ++frames) queue.post_control(Msg::Notice{}, 0);
    queue.post_audio(Msg::Notice{});
    EXPECT_EQ(drain(queue), frames);
    EXPECT_FALSE(queue.crowded());
}

}  // namespace
}  // namespace kavex::app
