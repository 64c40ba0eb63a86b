#pragma once

#include <filesystem>
#include <functional>

#include "kavex_base/json.hpp"
#include "kavex_desktop/services.hpp"
#include "kavex_toast/toaster.hpp"

#include "background.hpp"
#include "pages.hpp"
#include "state.hpp"

namespace kavex::desktop {

/// Whether we can notify and use the microphone. There is nobody to ask for leave: a permission is
/// "granted" when its service answers, so requesting one means probing again.
class Permissions {
public:
    using Answer = std::function<void(Json)>;

    Permissions(const std::filesystem::path& data_dir, const State& state, toast::Toaster& toaster,
                Microphone& microphone, const Pages& pages, Background background)
        : marker_(data_dir / "perm_page_seen"),
          state_(state),
          toaster_(toaster),
          microphone_(microphone),
          pages_(pages),
          background_(background) {}

    /// Answers with an object of "notif", "mic", "mic_input" and "perm_seen".
    void read(Answer answer);
    void request_notifications(Answer answer);
    void request_mic(Answer answer);

    /// Remembers that the page about permissions was shown. False when that could not be written.
    [[nodiscard]] bool mark_page_seen() const;

    /// Tells the pages, once in each call, if the other side can't hear the user.
    void call_changed();

private:
    void probe_microphone(std::function<void(Microphone::Status)> done);

    std::filesystem::path marker_;
    const State& state_;
    toast::Toaster& toaster_;
    Microphone& microphone_;
    const Pages& pages_;
    Background background_;
    bool mic_warned_ = false;  ///< This call has had its check.
};

}  // namespace kavex::desktop
