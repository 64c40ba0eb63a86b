/*
 * Opens and closes the microphone and speaker of a call and finds out why a microphone stays
 * silent. Frames are made on other threads and reach the runtime thread through the queue, each
 * stamped with a generation that `accept` compares with the current one. Until the first nonzero
 * frame arrives, `check_mic` uses the probe and a silence deadline to report a reason or to open
 * the microphone again. A real microphone needs its watch set before anything else touches it,
 * while the tone runs without a watch.
 */
#include "call_sound.hpp"

#include <cmath>

#include "kavex_base/environment.hpp"
#include "kavex_base/thread.hpp"

#include "logger.hpp"

namespace kavex::app {

namespace {

constexpr auto probe_interval = 1s;
constexpr auto silence_limit = 5s;

void post_tone(Queue& queue, std::uint64_t generation, const std::stop_token& stop) {
    constexpr float amplitude = 6000;
    constexpr float radians_a_sample = 0.17F;
    // Runs on across frames, so that the sine has no jump where one frame ends and the next
    // begins.
    std::uint64_t number = 0;
    do {
        audio::Samples frame(audio::frame_size);
        for (audio::Sample& sample : frame) {
            sample = static_cast<audio::Sample>(amplitude *
                                                std::sin(radians_a_sample * static_cast<float>(number++)));
        }
        // Marked as nonzero without a look at the samples. The first frame goes out before the
        // first sleep.
        queue.post(Msg::Mic{std::move(frame), generation, true});
    } while (sleep_for(stop, 20ms));
}

// An unknown value equals neither true nor false. So permission going from unknown to granted
// counts, but input going from unknown to present does not: that needs a known absence first. A
// refused permission outweighs a microphone just plugged in.
bool became_available(const MicState& before, const MicState& now) {
    if (now.granted == false) return false;
    const bool plugged_in = before.input == false && now.input == true;
    return plugged_in || (now.granted == true && before.granted != true);
}

}  // namespace

CallSound::CallSound(audio::Devices devices, MicProbe probe, std::shared_ptr<Queue> queue,
                     const EventSink& sink)
    : devices_(std::move(devices)), probe_(std::move(probe)), queue_(std::move(queue)), sink_(sink) {}

void CallSound::voice(bool on, Instant now) {
    on ? start(now) : stop();
}

void CallSound::start(Instant now) {
    // Drops what an earlier call left unplayed.
    jitter_->clear();
    auto tap = environment("KAVEX_ECHO") == "0" ? nullptr : std::make_shared<audio::FarTap>();
    logger.info("call sound: echo handling {}", tap ? "on" : "off");
    if (environment("KAVEX_FAKE_MIC")) {
        start_tone();
    } else {
        // Must come before the probe and the opening, as both write to the watch. The probe goes
        // first, so that a failure to open can already be put down to a missing permission or
        // device.
        watch_ = Watch{.tap = tap};
        if (probe_) probe(now);
        open_mic(now);
    }
    open_speaker(std::move(tap));
}

void CallSound::stop() {
    if (playback_) logger.debug("call sound: {} underruns", jitter_->underruns());
    // Assigning an empty thread asks the running one to stop and joins it, so no tone is posted
    // after this.
    tone_ = {};
    capture_.reset();
    playback_.reset();
    if (!watch_) return;

    // Frames of this microphone that still wait in the queue now carry an old number, and `accept`
    // turns them away.
    ++generation_;
    queue_->post(Msg::Notice{watch_->sound_seen   ? "microphone: input received"
                             : watch_->frame_seen ? "microphone: only digital silence"
                                                  : "microphone: no input frames"});
    watch_.reset();
}

void CallSound::start_tone() {
    tone_ = start_thread("kavex-tone", "the tone thread",
                         [queue = queue_, generation = generation_](const auto& stop) {
                             post_tone(*queue, generation, stop);
                         });
}

void CallSound::open_speaker(std::shared_ptr<audio::FarTap> tap) {
    auto playback = audio::Playback::start_tapped(devices_, jitter_, std::move(tap));
    if (playback) {
        playback_ = std::move(*playback);
        return;
    }
    // A call without a speaker goes on; the failure is only logged and told to the sink.
    logger.warn("speaker: {}", playback.error());
    sink_({{"ev", "audio"}, {"what", "speaker"}, {"ok", false}, {"why", playback.error()}});
}

void CallSound::open_mic(Instant now) {
    // The callback keeps its own copy of the new number. If the count goes from 3 to 4, late
    // frames of the former microphone still say 3 and are refused.
    auto capture = audio::Capture::start_monitored(
        devices_, watch_->tap,
        [queue = queue_, generation = ++generation_](audio::Samples frame, bool nonzero) {
            queue->post(Msg::Mic{std::move(frame), generation, nonzero});
        });
    if (capture) {
        capture_ = std::move(*capture);
        watch_->silence_deadline = now + silence_limit;
        return;
    }
    // With no microphone open there is no silence to wait for, and the error below is the only
    // report.
    watch_->silence_deadline.reset();
    logger.warn("microphone: {}", capture.error());
    mic_error(capture.error());
}

void CallSound::probe(Instant now) {
    const MicState answer = probe_();
    watch_->next_probe = now + probe_interval;
    watch_->state.granted = answer.granted;
    // An unknown answer keeps the last known one. So absent, unknown, present still ends in a
    // change from false to true, which `became_available` notices.
    if (answer.input) watch_->state.input = answer.input;
}

void CallSound::check_mic(Instant now) {
    if (!watch_ || watch_->sound_seen) return;
    const MicState before = watch_->state;
    if (probe_ && now >= watch_->next_probe) probe(now);

    if (became_available(before, watch_->state)) {
        // The old capture is closed before a new one is opened, and the new one gets a fresh
        // silence deadline.
        capture_.reset();
        queue_->post(Msg::Notice{"microphone: retry after permission or input became available"});
        sink_({{"ev", "audio"}, {"what", "mic"}, {"ok", true}, {"why", "retry"}});
        return open_mic(now);
    }

    const bool silent = watch_->silence_deadline && now >= *watch_->silence_deadline;
    // Cleared once it has passed, so silence is reported at most once for each opening.
    if (silent) watch_->silence_deadline.reset();
    if (watch_->state.granted == true && silent) mic_error("silent");
    // Reported when the permission turns to refused, not on every tick while it stays so.
    if (watch_->state.granted == false && before.granted != false) mic_error("blocked");
}

bool CallSound::accept(const Msg::Mic& frame) {
    if (frame.generation != generation_) return false;
    if (watch_ && !watch_->sound_seen) {
        watch_->frame_seen = true;
        // A frame of zeros leaves the watch going. The first nonzero one ends it, and `check_mic`
        // then returns early for the rest of the call.
        watch_->sound_seen = frame.nonzero;
        if (frame.nonzero) sink_({{"ev", "audio"}, {"what", "mic"}, {"ok", true}});
    }
    return true;
}

void CallSound::mic_error(std::string_view reason) const {
    const auto& [granted, input] = watch_->state;
    // The later line wins: with no permission and no device the reason is "blocked", whatever the
    // caller gave.
    if (input == false) reason = "no microphone";
    if (granted == false) reason = "blocked";
    sink_({{"ev", "audio"}, {"what", "mic"}, {"ok", false}, {"why", reason}, {"granted", granted}});
}

}  // namespace kavex::app
