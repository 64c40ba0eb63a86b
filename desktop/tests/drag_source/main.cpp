// drag-source URI...    a small window in the screen's corner, out of which these files can be dragged

#include <gtk/gtk.h>

#include "kavex_glib/signal.hpp"

int main(int /*count*/, char** arguments) {
    gtk_init(nullptr, nullptr);
    GtkWidget* const window = gtk_window_new(GTK_WINDOW_POPUP);
    gtk_drag_source_set(window, GDK_BUTTON1_MASK, nullptr, 0, GDK_ACTION_COPY);
    gtk_drag_source_add_uri_targets(window);
    kavex::glib::connect(window, "drag-data-get", [=](GdkDragContext*, GtkSelectionData* data, guint, guint) {
        gtk_selection_data_set_uris(data, arguments + 1);
    });
    gtk_widget_show(window);
    gtk_main();
}
