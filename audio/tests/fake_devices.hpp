/*
 * Replaces the sound system: picks come from two settable fields, and a started stream's callback
 * is open to the test. The stream owns that callback while `microphone` and `speaker` only watch
 * it, so they expire with the stream.
 */
#pragma once

#include "kavex_audio/device_layer.hpp"

namespace kavex::audio {

/// Devices whose callbacks the test calls itself. A callback is there for as long as its stream runs.
class FakeDevices : public DeviceLayer {
public:
    using Picked = Result<std::optional<StreamConfig>>;

    Picked input = StreamConfig{call_rate, 1, SampleFormat::I16};
    Picked output = input;
    std::weak_ptr<Deliver> microphone;
    std::weak_ptr<Fill> speaker;

    // Needs a running stream, as `lock` gives null otherwise, and a picked format of I16, since
    // the samples go over as raw bytes.
    void speak(const Samples& samples) const { (*microphone.lock())(std::as_bytes(std::span{samples})); }

    [[nodiscard]] Samples listen(std::size_t count) const {
        // The 99s reveal whatever the callback leaves unwritten.
        Samples samples(count, 99);
        (*speaker.lock())(std::as_writable_bytes(std::span{samples}));
        return samples;
    }

    Picked pick(Direction direction, Duration) override {
        return direction == Direction::Input ? input : output;
    }

    Started start_input(const StreamConfig&, Deliver deliver, Complain) override {
        return stream(microphone, std::move(deliver));
    }

    Started start_output(const StreamConfig&, Fill fill, Complain) override {
        return stream(speaker, std::move(fill));
    }

private:
    struct Stream : DeviceStream {
        // Typed as void so that one `Stream` can hold either kind of callback and still destroy it
        // properly.
        std::shared_ptr<void> callback;
    };

    template <typename Callback>
    static Started stream(std::weak_ptr<Callback>& slot, Callback callback) {
        const auto shared = std::make_shared<Callback>(std::move(callback));
        slot = shared;
        auto stream = std::make_unique<Stream>();
        stream->callback = shared;
        return stream;
    }
};

}  // namespace kavex::audio
