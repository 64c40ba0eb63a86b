#pragma once

#include <filesystem>

#include "kavex_app/app_info.hpp"

namespace kavex::platform {

/// The runtime's back ends on a Linux desktop. None of them is touched before it is needed.
app::Services system_services();

/// The application's folder under `$XDG_DATA_HOME`, made if it is missing and open to the user alone.
std::filesystem::path data_folder();

}  // namespace kavex::platform
