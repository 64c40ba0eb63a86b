#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kavex::toast {

enum class Kind { Call, Missed, Sms, Update };

struct Button {
    std::string action;  ///< An action string.
    std::string title;
    /// Present for a button that wants a typed text. A service without text fields shows a plain button.
    std::optional<std::string> placeholder;

    bool operator==(const Button&) const = default;
};

/// One notification, ready for the screen. Its texts are plain, and may come from a stranger.
struct Request {
    Kind kind = Kind::Sms;
    std::string tag;  ///< A later request with the same tag replaces this one.
    std::string title;
    std::string body;
    bool silent = false;
    std::string click;  ///< The action string of a click on the notification itself.
    std::vector<Button> buttons;
};

/// The desktop's notification service. It is called, and calls back, on the main thread, and never waits.
class Notifier {
public:
    using Outcome = std::function<void(bool)>;

    struct Handlers {
        std::function<void(const std::string& action, const std::string& typed)> response = [](auto&&...) {};
        /// The service came, went or was replaced.
        std::function<void()> service_changed = [] {};
    };

    /// Withdraws whatever is still shown, since nobody would hear its buttons.
    virtual ~Notifier() = default;

    /// Finds out whether notifications can be shown.
    virtual void probe(Outcome available) = 0;
    virtual void deliver(Request request, Outcome accepted) = 0;
    virtual void withdraw(std::string tag) = 0;
    virtual void withdraw_all(Kind kind) = 0;

    Handlers on;
};

}  // namespace kavex::toast
