#pragma once

#include <optional>
#include <span>
#include <thread>

#include "kavex_app/runtime.hpp"

#include "queue.hpp"

namespace kavex::app {

/// The speaker and the microphone of a call. Until the microphone has given sound it is watched, so
/// that the user learns why the caller hears nothing. For the runtime thread.
///
/// `KAVEX_ECHO=0` switches echo handling off; `KAVEX_FAKE_MIC` puts a tone in the microphone's place.
class CallSound {
public:
    CallSound(audio::Devices devices, MicProbe probe, std::shared_ptr<Queue> queue, const EventSink& sink);

    void voice(bool on, Instant now);
    void play(std::span<const audio::Sample> samples) { jitter_->push(samples); }

    /// Due on every tick.
    void check_mic(Instant now);

    /// False for a frame of a microphone that has since been closed.
    [[nodiscard]] bool accept(const Msg::Mic& frame);

private:
    /// What is known of a call's real microphone.
    struct Watch {
        std::shared_ptr<audio::FarTap> tap;
        MicState state;
        Instant next_probe;
        std::optional<Instant> silence_deadline;
        bool frame_seen = false;
        bool sound_seen = false;
    };

    void start(Instant now);
    void stop();
    void start_tone();
    void open_speaker(std::shared_ptr<audio::FarTap> tap);
    void open_mic(Instant now);
    void probe(Instant now);
    void mic_error(std::string_view reason) const;

    audio::Devices devices_;
    MicProbe probe_;
    std::shared_ptr<Queue> queue_;  ///< Shared with the microphone, which may hang on after us.
    const EventSink& sink_;

    std::shared_ptr<audio::Jitter> jitter_ = std::make_shared<audio::Jitter>();
    std::optional<audio::Playback> playback_;
    std::optional<audio::Capture> capture_;
    std::jthread tone_;
    std::uint64_t generation_ = 0;
    std::optional<Watch> watch_;
};

}  // namespace kavex::app
