/*
 * Runs captures and playbacks on `FakeDevices`, where `speak` and `listen` call the stream's
 * callbacks by hand. The fixture shares the devices, jitter buffer and tap with the streams, and
 * `flags` gathers the sink's verdict on each captured frame.
 */
#include "kavex_audio/devices.hpp"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include "fake_devices.hpp"

namespace kavex::audio {
namespace {

using testing::Each;
using testing::ElementsAre;

class Streams : public testing::Test {
protected:
    Result<Capture> capture(std::shared_ptr<FarTap> far = nullptr) {
        return Capture::start_monitored(devices, std::move(far), [this](const Samples& frame, bool nonzero) {
            EXPECT_EQ(frame.size(), frame_size);
            flags.push_back(nonzero);
        });
    }

    std::shared_ptr<FakeDevices> devices = std::make_shared<FakeDevices>();
    std::shared_ptr<Jitter> jitter = std::make_shared<Jitter>();
    std::shared_ptr<FarTap> tap = std::make_shared<FarTap>();
    std::vector<bool> flags;
};

TEST_F(Streams, AStartTellsWhyItFailed) {
    const std::vector<std::pair<FakeDevices::Picked, std::string>> cases{
        {std::nullopt, "no {}"},
        {std::unexpected{"broken"}, "broken"},
        {StreamConfig{48000, 2, SampleFormat::I32}, "{} format I32 is not supported"},
        {StreamConfig{0, 2}, "{} of 0 Hz, 2 channels is not supported"},
        {StreamConfig{48000, 0}, "{} of 48000 Hz, 0 channels is not supported"},
    };
    for (const auto& [picked, error] : cases) {
        devices->input = devices->output = picked;
        // `{}` takes the device's name; an error without it, such as "broken", must come through
        // unaltered.
        EXPECT_EQ(capture().error(), fmt::format(fmt::runtime(error), "microphone"));
        EXPECT_EQ(Playback::start(devices, jitter).error(), fmt::format(fmt::runtime(error), "speaker"));
    }
}

TEST_F(Streams, DeliveriesAreCutIntoFramesFlaggedBeforeCancelling) {
    devices->input = StreamConfig{48000, 2, SampleFormat::I16};
    {
        const auto microphone = capture(tap).value();
        // 960 interleaved samples are 480 stereo frames, or 160 samples at the call's rate: half a
        // call frame, so nothing reaches the sink yet.
        devices->speak(Samples(960, 9000));
        EXPECT_THAT(flags, ElementsAre());
        // Brings 480 more, which completes two frames. The first is flagged because its first half
        // is loud, the second is all zero.
        devices->speak(Samples(3 * 960));
        EXPECT_THAT(flags, ElementsAre(true, false));
    }
    // The capture ended with the scope, and its callback must be gone with it.
    EXPECT_TRUE(devices->microphone.expired());
}

TEST_F(Streams, TheTapGetsAllThatIsPlayedSilenceIncluded) {
    devices->output = StreamConfig{16000, 2, SampleFormat::I16};
    const auto speaker = Playback::start_tapped(devices, jitter, tap).value();
    // Nothing has been pushed, yet the silent block must reach the tap.
    EXPECT_THAT(devices->listen(2 * 160), Each(0));
    EXPECT_EQ(tap->drain(), Samples(160));

    jitter->push(Samples(960, 500));
    EXPECT_THAT(devices->listen(2 * 100), Each(500));
    EXPECT_THAT(devices->listen(2 * 100), Each(500));
    // The first 100 frames took one block and left 60 queued, so the next 100 took a second: the
    // tap has 320 samples for 200 played.
    EXPECT_EQ(tap->drain(), Samples(320, 500));
}

TEST_F(Streams, ALoopStartsOverWithoutAGap) {
    const auto speaker = Playback::start_loop(devices, {1, 2, 3}, call_rate).value();
    // 158 is 52 rounds and two samples, so a 3 comes next. The five that follow also cross the
    // edge of a 160-sample block.
    std::ignore = devices->listen(158);
    EXPECT_THAT(devices->listen(5), ElementsAre(3, 1, 2, 3, 1));
}

}  // namespace
}  // namespace kavex::audio
