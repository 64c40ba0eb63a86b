/*
 * Helpers for a GTK program that may run on X11: a check for that display, a last callback for a
 * broken connection, and a server timestamp.
 */
#include "kavex_gtk/x11.hpp"

#include <cstdlib>
#include <utility>

#include <gdk/gdkx.h>

namespace kavex::platform::x11 {

bool in_use() {
    return GDK_IS_X11_DISPLAY(gdk_display_get_default());
}

void on_display_lost(std::function<void()> last_words) {
    static std::function<void()> handler;  // Xlib passes its handler no data
    handler = std::move(last_words);
    XSetIOErrorHandler([](Display*) -> int {
        handler();
        // Leaves without static destructors or atexit handlers; if the handler returned, Xlib
        // would end the process itself.
        std::_Exit(EXIT_FAILURE);
    });
}

guint32 current_time(GtkWindow* window) {
    // The call below is only valid for a window of the X11 backend.
    if (!in_use()) return GDK_CURRENT_TIME;
    return gdk_x11_get_server_time(gtk_widget_get_window(GTK_WIDGET(window)));
}

}  // namespace kavex::platform::x11
