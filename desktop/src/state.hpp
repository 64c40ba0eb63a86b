#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kavex_base/json.hpp"
#include "kavex_base/time.hpp"

#include "labels.hpp"

namespace kavex::desktop {

/// A call that has not ended.
struct CallInfo {
    std::string state;  ///< "ringing", "dialing", "connecting" or "active".
    bool outgoing = false;
    bool muted = false;
    std::string name;                ///< The contact's, or else the number.
    std::optional<Timestamp> since;  ///< When it was answered.

    bool operator==(const CallInfo&) const = default;
};

/// The little that the shell remembers of the phone and of the user's wishes.
struct State {
    std::optional<CallInfo> call;
    Labels labels;
    std::int64_t unread = 0;
    std::int64_t missed = 0;
    bool linked = false;
    bool dnd = false;               ///< Texts and missed calls raise no notification.
    std::optional<bool> autostart;  ///< Absent where there is no start at login.
    bool menu_bar_only = false;     ///< The mode in force, which is not always the one saved.

    /// Takes in an event of the runtime. True when something that the menu shows has changed.
    bool on_event(const Json& event);

    [[nodiscard]] bool ringing_in() const;
    [[nodiscard]] bool in_call() const;
    /// Unread texts and missed calls together.
    [[nodiscard]] std::int64_t pending() const;
};

}  // namespace kavex::desktop
