#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "engine/bridge.hpp"
#include "engine/phone_channel.hpp"
#include "engine/step.hpp"
#include "voice/voice.hpp"

namespace kavex::engine {

class WifiPath;

/// The audio channel: the voice of a call that is taken here, and the reports that travel the same way.
class CallSound {
public:
    struct Played {
        bool fresh = false;
        bool first_sound = false;
    };

    CallSound(Step& step, PhoneChannel& channel, const Bridge& bridge, const WifiPath& wifi)
        : step_(step), channel_(channel), bridge_(bridge), wifi_(wifi) {}

    void start_voice(bool muted);
    /// No more sound either way, though the call may not be over yet. The voice stays for its summary.
    void hush();
    void stop_voice(std::string_view reason);
    void mute(bool on);

    void on_mic(std::span<const audio::Sample> frame);
    Played play(ByteView sealed);

    void report_quality();
    /// Lets the phone pace what it sends on a link that has no back pressure. An unchanged count goes out
    /// again: the audio channel loses packets, and a phone that waits for a lost report would stall.
    void report_flow(std::uint64_t rx_bytes);
    void on_session_opened() { flow_report_at_ = 0; }

private:
    [[nodiscard]] bool carrying() const { return voice_ && !hushed_; }
    void send_audio(ByteView packet);

    Step& step_;
    PhoneChannel& channel_;
    const Bridge& bridge_;
    const WifiPath& wifi_;

    std::optional<Voice> voice_;  ///< Only ever during a live call.
    bool hushed_ = false;
    Timestamp voice_report_at_ = 0;
    Timestamp flow_report_at_ = 0;
};

}  // namespace kavex::engine
