#pragma once

#include <functional>
#include <memory>
#include <thread>

#include "kavex_audio/device_layer.hpp"
#include "kavex_base/channel.hpp"

namespace kavex::audio {

/// Opens, holds and closes one device stream on a thread of its own. Any of the three may hang with the
/// sound server, and the caller must not hang with it.
class StreamThread {
public:
    using Open = std::move_only_function<DeviceLayer::Started()>;

    [[nodiscard]] static Result<std::shared_ptr<StreamThread>> start(Open open);

    ~StreamThread();

private:
    struct Signals {
        Channel<Result<void>> ready;  ///< Carries one result, and closes when the stream is gone.
        Channel<bool> stop;           ///< Only ever closed.
    };

    static void run_stream(Open open, Signals& signals);

    std::shared_ptr<Signals> signals_ = std::make_shared<Signals>();
    std::optional<std::jthread> thread_;
};

}  // namespace kavex::audio
