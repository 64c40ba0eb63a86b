#pragma once

#include "kavex_audio/devices.hpp"

#include "echo.hpp"
#include "resample.hpp"

namespace kavex::audio {

/// The input stream's callback: makes call frames of whatever the device delivers.
class Microphone {
public:
    /// Cancels the echo when there is a tap.
    Microphone(const StreamConfig& config, std::shared_ptr<FarTap> tap, FrameSink sink);

    void operator()(ByteView samples);

private:
    void input_frame(Samples frame);

    StreamConfig config_;
    Resampler resampler_;
    Samples pending_;  ///< Less than a frame.
    std::unique_ptr<EchoCanceller> canceller_;
    FrameSink sink_;
};

}  // namespace kavex::audio
