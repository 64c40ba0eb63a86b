#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "kavex_audio/sample.hpp"
#include "kavex_base/bytes.hpp"
#include "kavex_base/time.hpp"

namespace kavex::audio {

enum class Direction { Input, Output };

/// In the machine's byte order.
enum class SampleFormat { I8, I16, I32, I64, U8, U16, U32, U64, F32, F64 };

struct StreamConfig {
    std::uint32_t rate = 0;  ///< Hz
    std::uint16_t channels = 0;
    SampleFormat format = SampleFormat::F32;
};

/// A running stream. Destroying it stops it; no callback runs afterwards.
class DeviceStream {
public:
    virtual ~DeviceStream() = default;
};

/// The system's sound devices. Usable from any thread.
///
/// A stream's callbacks come one at a time, on a thread of the system, with interleaved samples.
class DeviceLayer {
public:
    using Deliver = std::move_only_function<void(ByteView samples)>;
    using Fill = std::move_only_function<void(std::span<std::byte> samples)>;
    using Complain = std::move_only_function<void(std::string_view error)>;
    using Started = Result<std::unique_ptr<DeviceStream>>;

    virtual ~DeviceLayer() = default;

    /// How the default device likes its sound, or nothing when there is no such device. Fails when the
    /// system gives no answer within `limit`.
    [[nodiscard]] virtual Result<std::optional<StreamConfig>> pick(Direction direction, Duration limit) = 0;

    [[nodiscard]] virtual Started start_input(const StreamConfig& config, Deliver deliver,
                                              Complain complain) = 0;
    [[nodiscard]] virtual Started start_output(const StreamConfig& config, Fill fill, Complain complain) = 0;
};

}  // namespace kavex::audio
