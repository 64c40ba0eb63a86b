#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "kavex_toast/action.hpp"
#include "kavex_toast/notifier.hpp"

namespace kavex::toast {

/// The notifications' own words, in the user's language. A button whose text is empty reads in English.
struct Labels {
    std::string incoming;
    std::string missed;
    std::string answer;
    std::string decline;
    std::string reply;
    std::string reply_hint;
    std::string call_back;
    std::string mark_read;
};

/// One notification to show.
struct Spec {
    std::string title;
    std::string body;  ///< Of a text or an update; a call's body is a label.
    std::string peer;  ///< The number or conversation that it is about; may be empty.
    std::string key;   ///< By which a text's notification is withdrawn; may be empty.
    Labels labels;
    bool silent = false;
    Kind kind = Kind::Sms;
};

/// Shows and withdraws our notifications, and turns the user's answers into actions. When to notify is
/// the caller's decision. Main thread only.
class Toaster {
public:
    Toaster(Notifier& notifier, const std::function<void(const Action&)>& on_action);
    Toaster(const Toaster&) = delete;
    Toaster& operator=(const Toaster&) = delete;
    ~Toaster();

    /// `changed` runs whenever `auth_status` takes a new value.
    void set_on_auth_change(std::function<void()> changed);

    /// "granted", "denied", or "unknown" until the service has first been probed.
    [[nodiscard]] std::string_view auth_status() const;

    /// Probes the service again, and calls `done` once `auth_status` is up to date.
    void refresh_auth(std::function<void()> done = [] {});

    /// False when notifications are known not to work. `accepted` runs once the service has taken this one.
    bool show(const Spec& spec, const std::function<void()>& accepted = [] {});

    void remove_ring();
    void remove_texts(std::span<const std::string> keys);
    void remove_missed();

private:
    enum class Auth { Unknown, Granted, Denied };

    void update_auth(Auth auth);

    Notifier& notifier_;
    Auth auth_ = Auth::Unknown;
    std::function<void()> on_auth_change_ = [] {};
};

}  // namespace kavex::toast
