#pragma once

#include "kavex_dbus/bus.hpp"

namespace kavex::platform {

/// Makes GTK, and with it the pages, follow the desktop's switch between light and dark. By itself GTK 3
/// goes only by the name of its theme.
class ColourScheme {
public:
    ColourScheme();

private:
    void read();

    dbus::Bus bus_{G_BUS_TYPE_SESSION};
};

}  // namespace kavex::platform
