#include "kavex_gtk/window.hpp"

#include <cmath>
#include <utility>

#include "kavex_desktop/product.hpp"
#include "kavex_glib/owned.hpp"
#include "kavex_glib/signal.hpp"
#include "kavex_gtk/x11.hpp"

namespace kavex::platform {
namespace {

constexpr int panel_corner_radius = 18;

/// By the window's shape, which unlike transparency needs no compositor.
void round_corners(GtkWidget* window, int width, int height) {
    const Owned<cairo_region_t, cairo_region_destroy> shape{cairo_region_create()};
    for (int y = 0; y <= panel_corner_radius; ++y) {
        const double from_centre = panel_corner_radius - y - 0.5;
        const int x = panel_corner_radius -
                      static_cast<int>(
                          std::round(std::sqrt(std::pow(panel_corner_radius, 2) - std::pow(from_centre, 2))));
        const cairo_rectangle_int_t band{x, y, width - 2 * x, height - 2 * y};
        cairo_region_union_rectangle(shape.get(), &band);
    }
    gtk_widget_shape_combine_region(window, shape.get());
}

desktop::Paths local_files_in(const GtkSelectionData* data) {
    desktop::Paths paths;
    const Owned<char*, g_strfreev> uris{gtk_selection_data_get_uris(data)};
    for (char** uri = uris.get(); uri && *uri; ++uri) {
        if (const glib::String path{g_filename_from_uri(*uri, nullptr, nullptr)})
            paths.emplace_back(path.get());
    }
    return paths;
}

}  // namespace

Window::Window(GtkWidget* content, desktop::WindowLayout layout, Style style)
    : content_(content), style_(style) {
    gtk_window_set_title(window(), desktop::product_name);
    gtk_window_set_role(window(), style_ == Style::Panel ? "panel" : "main");
    gtk_window_set_decorated(window(), FALSE);
    gtk_window_set_resizable(window(), FALSE);
    gtk_widget_set_size_request(content_, layout.width, layout.height);
    gtk_container_add(GTK_CONTAINER(window()), content_);
    gtk_widget_show(content_);
    gtk_widget_grab_focus(content_);
    style_ == Style::Panel ? float_as_panel() : gtk_window_set_position(window(), GTK_WIN_POS_CENTER);

    glib::connect(window(), "delete-event", [this](GdkEvent*) -> gboolean {
        on.close();
        return TRUE;
    });
    connect_keyboard();
    connect_drops();
}

bool Window::visible() const {
    return gtk_widget_get_visible(widget_.get());
}

bool Window::minimized() const {
    return visible() &&
           (gdk_window_get_state(gtk_widget_get_window(widget_.get())) & GDK_WINDOW_STATE_ICONIFIED);
}

bool Window::focused() const {
    return visible() && gtk_window_is_active(window());
}

void Window::show(Keyboard keyboard) {
    gtk_window_set_focus_on_map(window(), keyboard == Keyboard::Take);
    if (style_ == Style::Panel) {
        // The window manager forgets both whenever the window is hidden.
        gtk_window_stick(window());
        gtk_window_set_keep_above(window(), TRUE);
    }
    gtk_window_deiconify(window());
    gtk_widget_show(widget_.get());
    if (keyboard == Keyboard::Take) gtk_window_present_with_time(window(), x11::current_time(window()));
}

void Window::hide() {
    if (!visible()) return;
    gtk_window_get_position(window(), &position_.x, &position_.y);
    gtk_widget_hide(widget_.get());
    // So that it comes back where the user left it, and not in the centre.
    gtk_window_set_position(window(), GTK_WIN_POS_NONE);
    gtk_window_move(window(), position_.x, position_.y);
}

void Window::minimize() {
    gtk_window_iconify(window());
}

void Window::set_frame(desktop::Rect frame) {
    // A window that is not resizable never gets smaller than its web view has once been. Equal bounds
    // keep the user from resizing it just as well.
    GdkGeometry size{};
    size.min_width = size.max_width = static_cast<int>(frame.w);
    size.min_height = size.max_height = static_cast<int>(frame.h);
    gtk_window_set_resizable(window(), TRUE);
    gtk_window_set_geometry_hints(window(), nullptr, &size,
                                  static_cast<GdkWindowHints>(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
    gtk_widget_set_size_request(content_, size.min_width, size.min_height);
    gtk_window_resize(window(), size.min_width, size.min_height);
    position_ = {static_cast<int>(frame.x), static_cast<int>(frame.y)};
    gtk_window_move(window(), position_.x, position_.y);
}

void Window::set_always_on_top(bool on) {
    gtk_window_set_keep_above(window(), on);
}

void Window::set_in_dock(bool on) {
    gtk_window_set_skip_taskbar_hint(window(), !on);
}

void Window::start_dragging() {
    if (style_ == Style::Panel || !visible()) return;
    GdkDevice* const pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
    GdkModifierType buttons{};
    gdk_window_get_device_position(gtk_widget_get_window(widget_.get()), pointer, nullptr, nullptr, &buttons);
    // After a quick click the page's request comes too late, and the window would stick to the pointer.
    if (!(buttons & GDK_BUTTON1_MASK)) return;

    int x = 0;
    int y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    gtk_window_begin_move_drag(window(), GDK_BUTTON_PRIMARY, x, y, GDK_CURRENT_TIME);
}

void Window::float_as_panel() {
    gtk_window_set_type_hint(window(), GDK_WINDOW_TYPE_HINT_UTILITY);
    gtk_window_set_skip_taskbar_hint(window(), TRUE);
    gtk_window_set_skip_pager_hint(window(), TRUE);
    // In a group of its own, or showing it would raise the main window too.
    glib::connect(window(), "realize", [this] {
        GdkWindow* const surface = gtk_widget_get_window(widget_.get());
        gdk_window_set_group(surface, surface);
    });
    glib::connect(window(), "size-allocate", [this](GtkAllocation* size) {
        round_corners(widget_.get(), size->width, size->height);
        // A move is made before a resize, so the window manager may have refused it for the old size.
        gtk_window_move(window(), position_.x, position_.y);
    });
}

void Window::connect_keyboard() {
    glib::connect(window(), "notify::is-active", [this](GParamSpec*) { on.focus(focused()); });

    // An accelerator, unlike a key handler, also finds its key in a layout without Latin letters.
    const glib::Object<GtkAccelGroup> keys{gtk_accel_group_new()};
    const auto quit = +[](Window* self) -> gboolean {
        self->on.quit_key();
        return TRUE;
    };
    gtk_accel_group_connect(keys.get(), GDK_KEY_q, GDK_CONTROL_MASK, GTK_ACCEL_LOCKED,
                            g_cclosure_new_swap(G_CALLBACK(quit), this, nullptr));
    gtk_window_add_accel_group(window(), keys.get());
}

void Window::connect_drops() {
    gtk_drag_dest_unset(content_);
    gtk_drag_dest_set(widget_.get(), GTK_DEST_DEFAULT_ALL, nullptr, 0, GDK_ACTION_COPY);
    gtk_drag_dest_add_uri_targets(widget_.get());

    glib::connect(window(), "drag-motion", [this](GdkDragContext*, int, int, guint) -> gboolean {
        if (!std::exchange(drag_over_, true)) on.drag(true);
        return TRUE;
    });
    glib::connect(window(), "drag-leave", [this](GdkDragContext*, guint) {
        if (std::exchange(drag_over_, false)) on.drag(false);
    });
    glib::connect(window(), "drag-data-received",
                  [this](GdkDragContext*, int, int, GtkSelectionData* data, guint, guint) {
                      on.drop(local_files_in(data));
                  });
}

}  // namespace kavex::platform
