#include <utility>

#include <gtk/gtk.h>

#include "kavex_glib/owned.hpp"
#include "kavex_glib/signal.hpp"
#include "kavex_gtk/services.hpp"

namespace kavex::platform {
namespace {

desktop::Paths chosen_in(GtkFileChooser* chooser) {
    desktop::Paths paths;
    GSList* const names = gtk_file_chooser_get_filenames(chooser);
    for (const GSList* name = names; name; name = name->next)
        paths.emplace_back(static_cast<char*>(name->data));
    g_slist_free_full(names, g_free);
    return paths;
}

/// The main window, if the user is in it. The panel won't do: it hides as soon as the dialog opens.
GtkWindow* dialog_parent() {
    const Owned<GList, g_list_free> windows{gtk_window_list_toplevels()};
    for (const GList* each = windows.get(); each; each = each->next) {
        auto* const window = static_cast<GtkWindow*>(each->data);
        if (gtk_window_is_active(window) && gtk_window_get_type_hint(window) == GDK_WINDOW_TYPE_HINT_NORMAL)
            return window;
    }
    return nullptr;
}

class NativeChooser final : public desktop::FilePicker {
public:
    void pick(std::function<void(desktop::Paths)> picked) override {
        // One dialog is enough for a user who clicks twice.
        if (dialog_ && gtk_native_dialog_get_visible(GTK_NATIVE_DIALOG(dialog_.get()))) return picked({});

        dialog_.reset(gtk_file_chooser_native_new(nullptr, dialog_parent(), GTK_FILE_CHOOSER_ACTION_OPEN,
                                                  nullptr, nullptr));
        GtkFileChooser* const chooser = GTK_FILE_CHOOSER(dialog_.get());
        gtk_file_chooser_set_select_multiple(chooser, TRUE);
        glib::connect(chooser, "response", [chooser, picked = std::move(picked)](int response) {
            picked(response == GTK_RESPONSE_ACCEPT ? chosen_in(chooser) : desktop::Paths{});
        });
        gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
    }

private:
    glib::Object<GtkFileChooserNative> dialog_;  ///< The latest, open or closed.
};

}  // namespace

std::unique_ptr<desktop::FilePicker> make_file_picker() {
    return std::make_unique<NativeChooser>();
}

}  // namespace kavex::platform
