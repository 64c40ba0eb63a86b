#pragma once

#include "kavex_glib/owned.hpp"

namespace kavex::glib {

/// A connection that is the caller's alone, to be closed by it; null, with `error`, when there is no bus.
/// GLib's shared one would end the program when the bus goes away.
inline Object<GDBusConnection> connect_to_system_bus(GCancellable* cancellable, Error& error) {
    const String address{g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SYSTEM, cancellable, error.out())};
    if (!address) return nullptr;
    const auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                         G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
    return Object<GDBusConnection>{
        g_dbus_connection_new_for_address_sync(address.get(), flags, nullptr, cancellable, error.out())};
}

}  // namespace kavex::glib
