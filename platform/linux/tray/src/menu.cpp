#include "menu.hpp"

#include <utility>

#include "kavex_dbus/text.hpp"
#include "kavex_glib/signal.hpp"

namespace kavex::platform::tray {

using desktop::Entry;

Menu::Menu(std::function<void(const std::string&)> chosen)
    : chosen_(std::move(chosen)), server_(dbusmenu_server_new(path)) {}

void Menu::set(const std::vector<Entry>& entries) {
    const glib::Object<DbusmenuMenuitem> root{dbusmenu_menuitem_new()};
    for (const Entry& entry : entries) dbusmenu_menuitem_child_append(root.get(), item_for(entry).get());
    dbusmenu_server_set_root(server_.get(), root.get());
}

glib::Object<DbusmenuMenuitem> Menu::item_for(const Entry& entry) {
    glib::Object<DbusmenuMenuitem> item{dbusmenu_menuitem_new()};
    if (entry.type == Entry::Type::Separator) {
        dbusmenu_menuitem_property_set(item.get(), DBUSMENU_MENUITEM_PROP_TYPE, "separator");
        return item;
    }
    dbusmenu_menuitem_property_set(item.get(), DBUSMENU_MENUITEM_PROP_LABEL,
                                   dbus::menu_text(entry.text).c_str());
    dbusmenu_menuitem_property_set_bool(item.get(), DBUSMENU_MENUITEM_PROP_ENABLED,
                                        entry.type == Entry::Type::Item);
    if (entry.ticked) {
        dbusmenu_menuitem_property_set(item.get(), DBUSMENU_MENUITEM_PROP_TOGGLE_TYPE,
                                       DBUSMENU_MENUITEM_TOGGLE_CHECK);
        dbusmenu_menuitem_property_set_int(item.get(), DBUSMENU_MENUITEM_PROP_TOGGLE_STATE, *entry.ticked);
    }
    glib::connect(item.get(), DBUSMENU_MENUITEM_SIGNAL_ITEM_ACTIVATED,
                  [this, id = entry.id](guint /*time*/) { chosen_(id); });
    return item;
}

}  // namespace kavex::platform::tray
