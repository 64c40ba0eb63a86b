#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "kavex_base/bytes.hpp"

/// The datagrams of the Wi-Fi path, which carries a call's sound over UDP, and its receive statistics.
namespace kavex::core::wifi {

using Token = ByteArray<8>;

/// `good` is our latest verdict on the path, if we have one.
Bytes hello(const Token& token, std::optional<bool> good);
Bytes audio(ByteView sealed_packet);

struct Reply {
    std::optional<bool> flag;
};

struct Audio {
    ByteView payload;  ///< The sealed packet; points into the datagram.
};

/// A kind that phones send and we have no use for.
struct Other {
    ByteView payload;
};

using Datagram = std::variant<Reply, Audio, Other>;

/// A reply counts only when it echoes `token`.
[[nodiscard]] std::optional<Datagram> parse(ByteView datagram, const Token& token);

/// The sealed packet's counter, which can be read without opening it.
[[nodiscard]] std::optional<std::uint32_t> counter(ByteView payload);

/// Measures loss and lateness, one window at a time. Times are milliseconds on any steady clock.
class PathMeter {
public:
    struct Window {
        std::uint32_t received = 0;
        std::uint32_t lost = 0;
        std::uint32_t late_p95_ms = 0;
        std::int64_t longest_gap_ms = 0;

        bool operator==(const Window&) const = default;
    };

    void reset() { *this = {}; }
    void on_packet(std::int64_t sequence, std::int64_t now);
    /// Closes the window, unless it is empty: silence then shows as the next one's longest gap.
    [[nodiscard]] std::optional<Window> window(std::int64_t now);

private:
    void measure(std::int64_t step, std::int64_t gap);

    std::optional<std::int64_t> last_sequence_;
    std::int64_t last_arrival_ = 0;
    double expected_interval_ms_ = 20;

    Window current_;
    std::vector<double> intervals_ms_;
    std::vector<std::int64_t> lateness_ms_;
};

}  // namespace kavex::core::wifi
