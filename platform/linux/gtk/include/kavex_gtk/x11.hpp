#pragma once

#include <functional>

#include <gtk/gtk.h>

/// The little that needs Xlib, whose macros are kept out of every other file.
namespace kavex::platform::x11 {

bool in_use();

/// `last_words` runs when the connection to the X server breaks; the process then ends at once.
void on_display_lost(std::function<void()> last_words);

/// The time to give when asking for the keyboard for a window that is shown. A window manager refuses a
/// request with an older one, and a click on the tray or on a notification brings none.
guint32 current_time(GtkWindow* window);

}  // namespace kavex::platform::x11
