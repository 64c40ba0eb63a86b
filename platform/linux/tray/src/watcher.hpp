#pragma once

#include <functional>

#include "kavex_dbus/bus.hpp"

namespace kavex::platform::tray {

/// Keeps our icon registered with the desktop, and knows whether any bar shows such icons. A bar may
/// start after us, and may be restarted.
class Watcher {
public:
    explicit Watcher(std::function<void()> hosted_changed);

    [[nodiscard]] bool hosted() const { return hosted_; }

private:
    void register_item();
    void ask_for_host();
    void set_hosted(bool hosted);

    dbus::Bus bus_{G_BUS_TYPE_SESSION};
    std::function<void()> hosted_changed_;
    bool hosted_;
};

}  // namespace kavex::platform::tray
