/*
 * Lets the shell use the runtime and the sound layer through its own interfaces, so that it needs
 * none of their types. AppRuntime passes calls straight on, while the two sound adapters turn a
 * failure into the value that their interface reserves for it. None of them takes a lock, so calls
 * from several threads meet directly in the layer below.
 */
#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "kavex_app/runtime.hpp"
#include "kavex_audio/devices.hpp"
#include "kavex_desktop/runtime_handle.hpp"
#include "kavex_desktop/services.hpp"

/// The runtime and the audio layer behind the shell's own interfaces.
namespace kavex::desktop {

class AppRuntime final : public RuntimeHandle {
public:
    explicit AppRuntime(std::unique_ptr<app::Runtime> runtime) : runtime_(std::move(runtime)) {}

    void command(Json command) override { runtime_->command(std::move(command)); }
    std::optional<Bytes> photo(const std::string& hash) override { return runtime_->photo(hash); }
    Json view(const std::string& what, const std::string& arg) override { return runtime_->view(what, arg); }
    std::vector<std::string> log_lines() override { return runtime_->log_lines(); }
    std::optional<Bytes> thumb(const std::string& id) override { return runtime_->thumb(id); }

    // Not part of RuntimeHandle, so only the owner of the concrete type can stop the runtime.
    // `main.cpp` may call it twice, once when the display is lost and again after the loop, so a
    // second call has to be harmless.
    void stop() { runtime_->stop(); }

private:
    std::unique_ptr<app::Runtime> runtime_;
};

class SpeakerRing final : public RingPlayer {
public:
    explicit SpeakerRing(audio::Devices devices) : devices_(std::move(devices)) {}

    std::unique_ptr<Sound> play(std::vector<std::int16_t> samples, int rate) override {
        auto started = audio::Playback::start_loop(devices_, std::move(samples), rate);
        // Null is how RingPlayer says that there is nothing to play on; the reason for the failure
        // is dropped.
        if (!started) return nullptr;
        return std::make_unique<Playing>(std::move(*started));
    }

private:
    // Owns the playback, so that destroying the Sound handle destroys the loop with it.
    struct Playing final : Sound {
        explicit Playing(audio::Playback playback) : playback(std::move(playback)) {}

        audio::Playback playback;
    };

    audio::Devices devices_;
};

/// The microphone is ours to use whenever the sound server answers.
class SoundServerMicrophone final : public Microphone {
public:
    explicit SoundServerMicrophone(audio::Devices devices) : devices_(std::move(devices)) {}

    Status probe() override {
        // Three outcomes: no answer gives allowed = false and an absent `present`; an answer gives
        // allowed = true, with `present` true or false. The handle is dereferenced unchecked, so
        // it must not be null.
        const auto present = audio::has_microphone(*devices_);
        return {.allowed = present.has_value(), .present = present};
    }

private:
    audio::Devices devices_;
};

}  // namespace kavex::desktop
