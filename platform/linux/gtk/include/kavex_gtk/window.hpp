#pragma once

#include <gtk/gtk.h>

#include "kavex_base/owned.hpp"
#include "kavex_desktop/web_window.hpp"

namespace kavex::platform {

/// The window around a page: undecorated and of a fixed size. All that is left to add is `emit`.
class Window : public desktop::WebWindow {
public:
    enum class Style { Main, Panel };

    /// Takes over the floating `content`, and the files that are dragged onto it.
    Window(GtkWidget* content, desktop::WindowLayout layout, Style style);

    [[nodiscard]] bool visible() const override;
    [[nodiscard]] bool minimized() const override;
    [[nodiscard]] bool focused() const override;

    void show(Keyboard keyboard) override;
    void hide() override;
    void minimize() override;
    void set_frame(desktop::Rect frame) override;
    void set_always_on_top(bool on) override;
    void set_in_dock(bool on) override;

    /// Moves the window with the pointer, for as long as the left button stays down.
    void start_dragging();

private:
    [[nodiscard]] GtkWindow* window() const { return GTK_WINDOW(widget_.get()); }

    void float_as_panel();
    void connect_keyboard();
    void connect_drops();

    GtkWidget* content_;
    Style style_;
    GdkPoint position_{};  ///< As last asked for.
    bool drag_over_ = false;
    // Last, because it still sends signals while it is destroyed.
    Owned<GtkWidget, gtk_widget_destroy> widget_{gtk_window_new(GTK_WINDOW_TOPLEVEL)};
};

}  // namespace kavex::platform
