#include "kavex_sound/sound.hpp"

#include <utility>

#include <cubeb/cubeb.h>

#include "kavex_base/owned.hpp"

#include "default_device.hpp"

#ifdef __SANITIZE_ADDRESS__
// cubeb drops one of the sound library's requests unfreed whenever the default device changes.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:pa_xmalloc";
}
#endif

namespace kavex::sound {

namespace {

using audio::DeviceLayer;
using audio::StreamConfig;

// Left to itself the server buffers whole seconds. With much less than this, a busy computer misses its
// turns, and each miss is a click and makes the rest of the call later.
constexpr Duration buffer_length = 25ms;
constexpr Duration recheck_limit = 2s;
constexpr std::string_view device_gone = "the device is no longer available";

void end_stream(cubeb_stream* stream) {
    cubeb_stream_stop(stream);
    cubeb_stream_destroy(stream);
}

/// One direction: it has either `deliver` or `fill`.
class Stream final : public audio::DeviceStream {
public:
    struct Callbacks {
        DeviceLayer::Deliver deliver;
        DeviceLayer::Fill fill;
        DeviceLayer::Complain complain;
    };

    static DeviceLayer::Started start(const StreamConfig& config, Callbacks callbacks) {
        auto stream = std::make_unique<Stream>();
        stream->callbacks_ = std::move(callbacks);
        if (!stream->connect()) return std::unexpected{"the sound server could not be reached"};
        if (!stream->open(config)) return std::unexpected{"the sound server refused the stream"};
        return stream;
    }

    ~Stream() override {
        if (stream_ && callbacks_.deliver) watch_inputs(nullptr, nullptr);
    }

private:
    bool connect() {
        cubeb* context = nullptr;
        if (cubeb_init(&context, "Kavex", "pulse") != CUBEB_OK) return false;
        context_.reset(context);
        return true;
    }

    bool open(const StreamConfig& config) {
        const bool input = static_cast<bool>(callbacks_.deliver);
        const bool floats = config.format == audio::SampleFormat::F32;
        frame_bytes_ = config.channels * (floats ? sizeof(float) : sizeof(std::int16_t));
        cubeb_stream_params params{
            .format = floats ? CUBEB_SAMPLE_FLOAT32NE : CUBEB_SAMPLE_S16NE,
            .rate = config.rate,
            .channels = config.channels,
            .layout = CUBEB_LAYOUT_UNDEFINED,
            .prefs = CUBEB_STREAM_PREF_NONE,
        };
        const auto buffer_frames = static_cast<std::uint32_t>(config.rate * buffer_length / 1s);
        cubeb_stream* stream = nullptr;
        const int status = cubeb_stream_init(
            context_.get(), &stream, input ? "Microphone" : "Speaker", nullptr, input ? &params : nullptr,
            nullptr, input ? nullptr : &params, buffer_frames, on_data, on_state, this);
        if (status != CUBEB_OK) return false;
        stream_.reset(stream);
        if (input) watch_inputs(on_inputs_changed, this);
        return cubeb_stream_start(stream) == CUBEB_OK;
    }

    void watch_inputs(cubeb_device_collection_changed_callback callback, Stream* watcher) {
        cubeb_register_device_collection_changed(context_.get(), CUBEB_DEVICE_TYPE_INPUT, callback, watcher);
    }

    void deliver(ByteView samples) {
        unplugged_ ? callbacks_.deliver(Bytes(samples.size())) : callbacks_.deliver(samples);
    }

    // When the last microphone goes, the server moves our stream to a monitor, and the caller would hear
    // the desktop's own sound.
    static void on_inputs_changed(cubeb*, void* self) noexcept {
        if (!self) return;  // the watch is just being ended, which cubeb does without a lock
        auto& stream = *static_cast<Stream*>(self);
        const auto microphone = default_device(audio::Direction::Input, recheck_limit);
        if (!microphone) return;
        const bool was_unplugged = std::exchange(stream.unplugged_, !microphone->has_value());
        if (stream.unplugged_ && !was_unplugged) stream.callbacks_.complain(device_gone);
    }

    static long on_data(cubeb_stream*, void* self, const void* input, void* output, long frames) noexcept {
        auto& stream = *static_cast<Stream*>(self);
        const std::size_t size = frames * stream.frame_bytes_;
        if (input) stream.deliver({static_cast<const std::byte*>(input), size});
        if (output) stream.callbacks_.fill({static_cast<std::byte*>(output), size});
        return frames;
    }

    static void on_state(cubeb_stream*, void* self, cubeb_state state) noexcept {
        if (state != CUBEB_STATE_ERROR) return;
        static_cast<Stream*>(self)->callbacks_.complain(device_gone);
    }

    Callbacks callbacks_;
    std::size_t frame_bytes_ = 0;
    bool unplugged_ = false;  ///< All callbacks share one thread.
    Owned<cubeb, cubeb_destroy> context_;
    Owned<cubeb_stream, end_stream> stream_;
};

class SystemDevices final : public DeviceLayer {
public:
    audio::Result<std::optional<StreamConfig>> pick(audio::Direction direction, Duration limit) override {
        return default_device(direction, limit);
    }

    Started start_input(const StreamConfig& config, Deliver deliver, Complain complain) override {
        return Stream::start(config, {.deliver = std::move(deliver), .complain = std::move(complain)});
    }

    Started start_output(const StreamConfig& config, Fill fill, Complain complain) override {
        return Stream::start(config, {.fill = std::move(fill), .complain = std::move(complain)});
    }
};

}  // namespace

audio::Devices system_devices() {
    return std::make_shared<SystemDevices>();
}

}  // namespace kavex::sound
