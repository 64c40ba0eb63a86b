#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kavex_base/json.hpp"
#include "kavex_desktop/shell.hpp"
#include "kavex_toast/toaster.hpp"

#include "pages.hpp"
#include "state.hpp"

namespace kavex::desktop {

/// The version that the update service's `answer` offers for `platform`, if it is live and newer.
std::optional<std::string> newer(const Json& answer, std::string_view platform, std::string_view running);

/// Asks the maker's site once a day for a newer version, and announces each one once. It installs nothing.
class UpdateCheck {
public:
    UpdateCheck(const Setup& setup, const State& state, toast::Toaster& toaster, const Pages& pages,
                MainLoop& loop, ChildProcesses& processes)
        : setup_(setup),
          state_(state),
          toaster_(toaster),
          pages_(pages),
          loop_(loop),
          processes_(processes) {}

    void watch();

    /// As of the last check that was answered.
    [[nodiscard]] const std::optional<std::string>& newest() const { return newest_; }

private:
    void ask_after(Duration wait);
    void ask();
    void on_answer(const Json& answer);
    void tell_update(const std::string& version);

    const Setup& setup_;
    const State& state_;
    toast::Toaster& toaster_;
    const Pages& pages_;
    MainLoop& loop_;
    ChildProcesses& processes_;
    std::optional<std::string> newest_;
};

}  // namespace kavex::desktop
