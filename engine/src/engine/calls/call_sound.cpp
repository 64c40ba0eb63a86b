/*
 * Carries a call's sound between microphone, phone and speaker, and sends quality and flow reports
 * over the same channel. Microphone frames are encoded by the voice and sealed by the session in
 * send_audio(); play() goes the other way and emits the decoded frames. Sound needs a voice that
 * is neither stopped nor hushed, and a secure channel. Flow reports need no voice.
 */
#include "engine/calls/call_sound.hpp"

#include "engine/calls/wifi_path.hpp"

namespace kavex::engine {
namespace {

constexpr auto quality_interval = 1s;
constexpr auto flow_interval = 100ms;

}  // namespace

void CallSound::start_voice(bool muted) {
    auto voice = Voice::create();
    if (!voice) {
        step_.note("voice: could not start the codec ({})", voice.error());
        // The call goes on without sound: while there is no voice, carrying() is false and the
        // methods that need one do nothing.
        return;
    }
    voice_ = std::move(*voice);
    hushed_ = false;
    voice_->mute(muted);
    // Counting from the start puts the first quality report one second into the call.
    voice_report_at_ = step_.now();
    step_.emit(Out::Voice{true});
}

void CallSound::hush() {
    if (!carrying()) return;
    hushed_ = true;
    step_.emit(Out::Voice{false});
}

void CallSound::stop_voice(std::string_view reason) {
    // A hushed voice still exists here, so its summary is noted before the reset destroys it.
    if (voice_) step_.note("call ended ({}): {}", reason, voice_->summary());
    voice_.reset();
    hushed_ = false;
    step_.emit(Out::Voice{false});
}

void CallSound::mute(bool on) {
    if (voice_) voice_->mute(on);
}

void CallSound::on_mic(std::span<const audio::Sample> frame) {
    if (!carrying() || !channel_.secure()) return;
    if (const auto packet = voice_->on_mic(frame)) send_audio(*packet);
}

CallSound::Played CallSound::play(ByteView sealed) {
    if (!carrying() || !channel_.secure()) return {};
    const auto packet = channel_.session().open_audio(sealed);
    if (!packet) return {};

    Rx rx = voice_->on_packet(*packet);
    for (audio::Samples& frame : rx.frames) step_.emit(Out::Play{std::move(frame)});
    // The caller uses these flags to tell whether the call is under way; the empty result of the
    // early returns says nothing about it.
    return {.fresh = rx.fresh, .first_sound = rx.first_sound};
}

void CallSound::report_quality() {
    if (!carrying() || !channel_.secure()) return;
    if (step_.since(voice_report_at_) < quality_interval || bridge_.is_off("vq")) return;
    voice_report_at_ = step_.now();
    send_audio(voice_->vq_packet());
}

void CallSound::report_flow(std::uint64_t rx_bytes) {
    if (!channel_.secure() || channel_.over_lan() || !bridge_.offers("fc")) return;
    // At most one report per 100 ms, and none before bytes have come in. A new session zeroes the
    // time, so that its first report need not wait.
    if (rx_bytes == 0 || step_.since(flow_report_at_) < flow_interval) return;
    flow_report_at_ = step_.now();
    send_audio(flow_packet(rx_bytes));
}

// Where there are two ways a packet takes both, and the phone keeps the copy that comes first. The
// local-network link is not one of them: it carries no sound.
void CallSound::send_audio(ByteView packet) {
    // Sealed once, so both ways carry the same packet and the phone can recognise the second copy.
    Bytes sealed = channel_.session().seal_audio(packet);
    if (wifi_.open_for_call()) step_.emit(WifiCmd::Audio{sealed});
    if (!channel_.over_lan()) step_.emit(Out::Audio{std::move(sealed)});
}

}  // namespace kavex::engine
