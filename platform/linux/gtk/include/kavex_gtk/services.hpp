#pragma once

#include <memory>

#include "kavex_desktop/services.hpp"

/// These need a started `Application`.
namespace kavex::platform {

std::unique_ptr<desktop::Screens> make_screens();
std::unique_ptr<desktop::FilePicker> make_file_picker();

}  // namespace kavex::platform
