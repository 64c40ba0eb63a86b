/*
 * Keeps the default member values of Settings, so automate stays null.
 */
#include "settings.hpp"

namespace kavex::desktop {

Settings program_settings() {
    return {};
}

}  // namespace kavex::desktop
