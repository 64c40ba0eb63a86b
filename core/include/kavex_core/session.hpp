#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kavex_base/json.hpp"
#include "kavex_core/crypto.hpp"

namespace kavex::core {

/// Seals what goes to the phone and opens what comes back, taking no counter twice. A failed open changes
/// no counter, so a forged copy can't block the real message. Only a finished `Hello` makes one.
class PeerSession {
public:
    struct Bulk {
        Bytes content;
        bool deflated = false;
    };

    /// Gives the "x" envelope.
    Json seal_control(const Json& message);
    [[nodiscard]] std::optional<Json> open_control(const Json& envelope);
    /// Why `open_control` last refused an envelope.
    [[nodiscard]] const std::string& last_error() const { return last_error_; }

    /// Opens an "xb" envelope.
    [[nodiscard]] std::optional<Bulk> open_bulk(const Json& envelope);

    Bytes seal_audio(ByteView voice);
    /// Audio may arrive out of order: any of the latest 64 counters is taken, once.
    [[nodiscard]] std::optional<Bytes> open_audio(ByteView packet);

private:
    friend class Hello;

    class ReplayWindow {
    public:
        [[nodiscard]] bool is_fresh(std::int64_t counter) const;
        void record(std::int64_t counter);

    private:
        static constexpr std::int64_t width = 64;

        std::int64_t highest_ = -1;
        std::uint64_t seen_ = 0;  // bit d stands for highest_ - d
    };

    PeerSession(const Key& sending, const Key& receiving) : sending_(sending), receiving_(receiving) {}

    std::nullopt_t refuse(std::string reason);

    Key sending_;
    Key receiving_;
    std::uint64_t control_sent_ = 0;
    std::uint64_t audio_sent_ = 0;
    std::int64_t control_accepted_ = -1;
    std::int64_t bulk_accepted_ = -1;
    ReplayWindow audio_accepted_;
    std::string last_error_;
};

}  // namespace kavex::core
