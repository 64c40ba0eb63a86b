/*
 * Drives CallSound through simulated time with fake devices and a microphone state that a test can
 * change. `advance` moves the clock and runs the checks, `deliver` passes queued frames on as the
 * app's loop would, and events and notices show what was reported. `hang_up` ends the call and
 * gives the notice that sums it up.
 */
#include "call_sound.hpp"

#include <gmock/gmock.h>

#include "fake_devices.hpp"

namespace kavex::app {
namespace {

using audio::Samples;
using testing::ElementsAre;
using testing::IsEmpty;

Json mic_error(std::string_view why, std::optional<bool> granted) {
    return {{"ev", "audio"}, {"what", "mic"}, {"ok", false}, {"why", why}, {"granted", granted}};
}

const Json mic_works{{"ev", "audio"}, {"what", "mic"}, {"ok", true}};
const Json mic_retried = Json(mic_works).set("why", "retry");

class Call : public testing::Test {
protected:
    void advance(Duration time) {
        // The clock moves before each check: 2 s makes eight checks, the last one exactly at the
        // end.
        for (const Instant end = now + time; now < end;) sound.check_mic(now += 250ms);
    }

    /// Does the loop's part, and gives the number of frames that would reach the engine.
    int deliver() {
        int accepted = 0;
        // The deadline is already due, so this takes what is waiting and does not block.
        while (const auto message = queue->receive_until(Clock::now())) {
            if (const auto* frame = std::get_if<Msg::Mic>(&*message)) accepted += sound.accept(*frame);
            if (const auto* notice = std::get_if<Msg::Notice>(&*message)) last_notice = notice->text;
        }
        return accepted;
    }

    std::string_view hang_up() {
        sound.voice(false, now);
        // Frames queued before the hang-up are refused after it.
        EXPECT_EQ(deliver(), 0);
        EXPECT_TRUE(devices->microphone.expired() && devices->speaker.expired());
        return last_notice;
    }

    std::shared_ptr<audio::FakeDevices> devices = std::make_shared<audio::FakeDevices>();
    std::shared_ptr<Queue> queue = std::make_shared<Queue>();
    MicState system{.granted = true, .input = true};
    int probes = 0;
    std::vector<Json> events;
    EventSink sink = [this](const Json& event) { events.push_back(event); };
    CallSound sound{devices, [this] { return ++probes, system; }, queue, sink};
    Instant now;
    std::string_view last_notice;
};

TEST_F(Call, TheFirstSoundIsAnnouncedAndEndsTheWatch) {
    sound.play(Samples(2000, 7));
    sound.voice(true, now);
    EXPECT_EQ(devices->listen(160), Samples(160));
    advance(2s);
    devices->speak(Samples(640, 7));
    EXPECT_EQ(deliver(), 2);
    advance(10s);
    // The last 10 s alone bring forty checks, yet there are three probes in all, since the first
    // sound ended the watch.
    EXPECT_EQ(probes, 3);
    EXPECT_THAT(events, ElementsAre(mic_works));

    devices->speak(Samples(320, 7));
    EXPECT_EQ(hang_up(), "microphone: input received");
}

TEST_F(Call, DigitalSilenceIsReportedOnceAfterFiveSeconds) {
    sound.voice(true, now);
    devices->speak(Samples(320));
    deliver();
    // Nineteen checks, the last at 4.75 s, just short of the limit.
    advance(4750ms);
    EXPECT_THAT(events, IsEmpty());
    advance(20s);
    EXPECT_THAT(events, ElementsAre(mic_error("silent", true)));
    EXPECT_EQ(hang_up(), "microphone: only digital silence");
}

TEST_F(Call, ADenialIsReportedOnceAndAGrantReopensTheMicrophone) {
    system.granted.reset();
    sound.voice(true, now);
    advance(10s);
    EXPECT_THAT(events, IsEmpty());
    system.granted = false;
    advance(10s);
    devices->speak(Samples(320, 7));
    system.granted = true;
    advance(1s);
    // The frame was spoken before the grant, so it belongs to the microphone that has been
    // replaced and is not accepted.
    EXPECT_EQ(deliver(), 0);
    EXPECT_THAT(events, ElementsAre(mic_error("blocked", false), mic_retried));
    EXPECT_EQ(hang_up(), "microphone: no input frames");
}

TEST_F(Call, AnUnknownAnswerDoesNotHideThatAMicrophoneHasAppeared) {
    devices->input = std::unexpected{"broken"};
    system.input = false;
    sound.voice(true, now);
    system.input.reset();
    advance(10s);
    system.input = true;
    advance(1s);
    // While the system sees no microphone, that is the reason given; once one is there, the
    // device's own error is.
    EXPECT_THAT(events,
                ElementsAre(mic_error("no microphone", true), mic_retried, mic_error("broken", true)));
}

}  // namespace
}  // namespace kavex::app
