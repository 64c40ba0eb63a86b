/*
 * Answers the pages' questions about notifications and the microphone, and warns them when a call
 * has no usable microphone. Answers arrive through callbacks: the notification state is refreshed
 * first, then the microphone is probed in the background. The callbacks hold this object's
 * address, so it must outlive them.
 */
#include "permissions.hpp"

#include <system_error>
#include <utility>

#include "kavex_base/fd.hpp"

#include "logger.hpp"

namespace kavex::desktop {
namespace {

const char* word_for(Microphone::Status status) {
    return status.allowed ? "granted" : "denied";
}

}  // namespace

void Permissions::read(Answer answer) {
    toaster_.refresh_auth([this, answer = std::move(answer)] {
        probe_microphone([this, answer](Microphone::Status microphone) {
            std::error_code ignored;
            // Read only now, after refresh_auth() has reported back, so that the answer carries
            // the fresh status.
            answer({{"notif", toaster_.auth_status()},
                    {"mic", word_for(microphone)},
                    {"mic_input", microphone.present},
                    {"perm_seen", std::filesystem::exists(marker_, ignored)}});
        });
    });
}

void Permissions::request_notifications(Answer answer) {
    toaster_.refresh_auth(
        [this, answer = std::move(answer)] { answer({{"notif", toaster_.auth_status()}}); });
}

void Permissions::request_mic(Answer answer) {
    probe_microphone([this, answer = std::move(answer)](Microphone::Status microphone) {
        // Both pages hear of the probe, while the answer goes only to the one who asked.
        pages_.native_prefs_changed();
        answer({{"mic", word_for(microphone)}});
    });
}

bool Permissions::mark_page_seen() const {
    // Only the file's existence counts when read() looks for it, not its content.
    return write_file(marker_, bytes_of("1")).has_value();
}

void Permissions::call_changed() {
    // The flag takes on the present call state and yields the former one. Going from no call to a
    // call passes once; further changes within that call return here, and its end clears the flag
    // for the next.
    if (std::exchange(mic_warned_, state_.in_call()) || !state_.in_call()) return;
    probe_microphone([this](Microphone::Status microphone) {
        // The call may have ended while the probe ran.
        if (microphone.allowed || !state_.in_call()) return;
        logger.warn("microphone: blocked, the other side hears nothing");
        pages_.emit({{"ev", "audio"}, {"what", "mic"}, {"ok", false}, {"why", "blocked"}});
    });
}

void Permissions::probe_microphone(std::function<void(Microphone::Status)> done) {
    // The work captures the microphone alone, so it touches no other member from the background.
    background_.run([&microphone = microphone_] { return microphone.probe(); }, std::move(done));
}

}  // namespace kavex::desktop
