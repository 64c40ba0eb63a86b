/*
 * Turns device buffers into call frames: each delivery is downmixed, resampled to `call_rate` and
 * cut into `frame_size` samples, which go through the optional canceller to the sink, while a
 * remainder waits in `pending_`.
 */
#include "microphone.hpp"

#include <algorithm>

#include "formats.hpp"

namespace kavex::audio {

Microphone::Microphone(const StreamConfig& config, std::shared_ptr<FarTap> tap, FrameSink sink)
    : config_(config),
      resampler_(config.rate, call_rate),
      canceller_(tap ? std::make_unique<EchoCanceller>(std::move(tap)) : nullptr),
      sink_(std::move(sink)) {
    pending_.reserve(frame_size);
}

void Microphone::operator()(ByteView samples) {
    for (const float value : resampler_.process(downmix(config_, samples))) {
        pending_.push_back(f32_to_i16(value));
        if (pending_.size() < frame_size) continue;
        input_frame(pending_);
        // `input_frame` took its own copy, so clearing here keeps the capacity reserved in the
        // constructor.
        pending_.clear();
    }
}

void Microphone::input_frame(Samples frame) {
    // Judged before cancelling: the question is whether the device works, not whether the user speaks.
    const bool nonzero = std::ranges::any_of(frame, [](Sample sample) { return sample != 0; });
    sink_(canceller_ ? canceller_->process(frame) : std::move(frame), nonzero);
}

}  // namespace kavex::audio
