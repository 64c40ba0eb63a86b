#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace webrtc {
class AudioProcessing;
}

namespace kavex::audio {

/// WebRTC's audio processing with nothing switched on but AEC3 and its high-pass filter. Every block is
/// 10 ms of mono sound.
class Aec3 {
public:
    explicit Aec3(int rate);

    /// Takes what the speaker has played.
    void render(std::span<const std::int16_t> block);

    /// Takes what the microphone has heard. False when the library refuses it.
    [[nodiscard]] bool capture(std::span<const std::int16_t> block, std::span<std::int16_t> cancelled);

    /// The echo's delay. Ask after every `capture`: the library drops new reports while an old one is unread.
    [[nodiscard]] std::optional<int> delay_ms();

private:
    int rate_;
    std::unique_ptr<webrtc::AudioProcessing, void (*)(webrtc::AudioProcessing*)> processor_;
};

}  // namespace kavex::audio
