/*
 * Asks the desktop portal for its colour scheme at construction and after each "SettingChanged"
 * signal, and `apply` passes the answer to GTK. The signal's own value is ignored: it only prompts
 * a new read.
 */
#include "colour_scheme.hpp"

#include <gtk/gtk.h>

namespace kavex::platform {
namespace {

constexpr dbus::Remote portal{"org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                              "org.freedesktop.portal.Settings"};
constexpr guint32 prefers_dark = 1;

void apply(GVariant* reply) {
    constexpr const char* setting = "gtk-application-prefer-dark-theme";
    const auto scheme = dbus::first_value(reply, "u");
    // Other values, such as 0, return GTK to the user's own setting. Without a usable reply the
    // theme stays as it is.
    if (scheme && g_variant_get_uint32(scheme.get()) == prefers_dark) {
        g_object_set(gtk_settings_get_default(), setting, TRUE, nullptr);
    } else if (scheme) {
        gtk_settings_reset_property(gtk_settings_get_default(), setting);
    }
}

}  // namespace

ColourScheme::ColourScheme() {
    bus_.subscribe(portal, "SettingChanged", "(ssv)", [this](GVariant*) { read(); });
    read();
}

void ColourScheme::read() {
    GVariant* const key = g_variant_new("(ss)", "org.freedesktop.appearance", "color-scheme");
    bus_.call({.remote = portal, .method = "Read", .arguments = key, .starts_service = true}, apply);
}

}  // namespace kavex::platform
