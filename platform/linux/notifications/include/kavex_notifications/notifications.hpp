#pragma once

#include <memory>
#include <string>

#include "kavex_desktop/main_loop.hpp"
#include "kavex_toast/notifier.hpp"

namespace kavex::platform {

/// Notifications through `org.freedesktop.Notifications`.
std::unique_ptr<toast::Notifier> make_notifier(std::string app_id, desktop::MainLoop& loop);

}  // namespace kavex::platform
