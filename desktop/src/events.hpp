#pragma once

#include "kavex_base/json.hpp"
#include "kavex_toast/toaster.hpp"

#include "indicators.hpp"
#include "navigation.hpp"
#include "pages.hpp"
#include "permissions.hpp"
#include "ring.hpp"
#include "state.hpp"

namespace kavex::desktop {

/// What the desktop does about the runtime's events, before the pages hear of them.
struct Events {
    State& state;
    const Pages& pages;
    Indicators& indicators;
    toast::Toaster& toaster;
    Navigation& navigation;
    Ring& ring;
    Permissions& permissions;

    void on_event(const Json& event);

private:
    void on_changed(const std::string& what, const Json& data);
    void on_notify(const Json& event);
};

}  // namespace kavex::desktop
