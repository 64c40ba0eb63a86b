// The least that a WebKitGTK program with two windows can be: two blank views, one of them shown.
// Like ours they are sandboxed, and painted without a GPU. The blue tells that the page has been drawn.

#include <initializer_list>

#include <webkit2/webkit2.h>

int main() {
    gtk_init(nullptr, nullptr);
    webkit_web_context_set_sandbox_enabled(webkit_web_context_get_default(), TRUE);
    WebKitSettings* const settings = webkit_settings_new();
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    for (const bool shown : {true, false}) {
        GtkWidget* const window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        GtkWidget* const view = webkit_web_view_new_with_settings(settings);
        gtk_window_set_default_size(GTK_WINDOW(window), 420, 780);
        gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
        gtk_container_add(GTK_CONTAINER(window), view);
        webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), "<body bgcolor=blue>", nullptr);
        if (shown) gtk_widget_show_all(window);
    }
    gtk_main();
}
