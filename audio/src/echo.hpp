#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "kavex_audio/far_tap.hpp"

#include "aec3.hpp"

namespace kavex::audio {

/// Takes the caller's voice, as the microphone picks it up from the speaker, out of the user's.
class EchoCanceller {
public:
    explicit EchoCanceller(std::shared_ptr<FarTap> tap);
    /// Logs the summary.
    ~EchoCanceller();

    /// Anything but a whole frame passes unchanged, and so does everything after a failure.
    [[nodiscard]] Samples process(std::span<const Sample> frame);

    /// How well the call went so far.
    [[nodiscard]] std::string summary() const;

private:
    Samples cancel(std::span<const Sample> frame);
    void cancel_block(std::span<const Sample> block, std::span<Sample> cancelled);

    Aec3 processor_{call_rate};
    std::shared_ptr<FarTap> tap_;
    bool failed_ = false;
    std::uint32_t refused_blocks_ = 0;
    std::optional<int> delay_ms_;

    // Counted while the far end is audible; the energies are sums of mean squares.
    std::uint32_t far_active_frames_ = 0;
    double near_energy_in_ = 0;
    double near_energy_out_ = 0;
};

}  // namespace kavex::audio
