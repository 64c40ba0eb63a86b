#pragma once

#include <functional>
#include <string>
#include <vector>

#include <libdbusmenu-glib/server.h>

#include "kavex_desktop/tray.hpp"
#include "kavex_glib/owned.hpp"

namespace kavex::platform::tray {

/// The icon's menu, on the session bus for the bar to draw.
class Menu {
public:
    static constexpr const char* path = "/MenuBar";

    explicit Menu(std::function<void(const std::string& id)> chosen);

    void set(const std::vector<desktop::Entry>& entries);

private:
    glib::Object<DbusmenuMenuitem> item_for(const desktop::Entry& entry);

    std::function<void(const std::string&)> chosen_;
    glib::Object<DbusmenuServer> server_;
};

}  // namespace kavex::platform::tray
