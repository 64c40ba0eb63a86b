/*
 * Answers from GDK and GTK afresh at each call, so changes to monitors or theme need no tracking.
 * Only the default display is kept, fetched at construction, hence after GTK has been initialised.
 */
#include <string_view>

#include <gtk/gtk.h>

#include "kavex_glib/owned.hpp"
#include "kavex_gtk/services.hpp"

namespace kavex::platform {
namespace {

desktop::Rect work_area_of(GdkMonitor* monitor) {
    GdkRectangle area{};
    gdk_monitor_get_workarea(monitor, &area);
    return {static_cast<double>(area.x), static_cast<double>(area.y), static_cast<double>(area.width),
            static_cast<double>(area.height)};
}

class Monitors final : public desktop::Screens {
public:
    [[nodiscard]] std::vector<desktop::Rect> work_areas() const override {
        std::vector<desktop::Rect> areas;
        for (int i = 0; i < gdk_display_get_n_monitors(display_); ++i) {
            GdkMonitor* const monitor = gdk_display_get_monitor(display_, i);
            // Puts the primary monitor first and leaves the others in GDK's order: A, B, C with B
            // as primary gives B, A, C.
            areas.insert(gdk_monitor_is_primary(monitor) ? areas.begin() : areas.end(),
                         work_area_of(monitor));
        }
        return areas;
    }

    // Under X11 all monitors have the same scale.
    [[nodiscard]] double scale() const override {
        GdkMonitor* const monitor = gdk_display_get_monitor(display_, 0);
        return monitor ? gdk_monitor_get_scale_factor(monitor) : 1;
    }

    // The nearest that these desktops have to such a setting.
    [[nodiscard]] bool reduce_transparency() const override {
        char* name = nullptr;
        g_object_get(gtk_settings_get_default(), "gtk-theme-name", &name, nullptr);
        // `g_object_get` hands over a copy, which `theme` frees. It is tested for null before a
        // view is made of it. The prefix also matches variants such as "HighContrastInverse".
        const glib::String theme{name};
        return theme && std::string_view{name}.starts_with("HighContrast");
    }

private:
    GdkDisplay* display_ = gdk_display_get_default();
};

}  // namespace

std::unique_ptr<desktop::Screens> make_screens() {
    return std::make_unique<Monitors>();
}

}  // namespace kavex::platform
