#pragma once

#include <functional>

#include "kavex_desktop/runtime_handle.hpp"
#include "kavex_desktop/services.hpp"

#include "background.hpp"
#include "navigation.hpp"
#include "panel.hpp"

namespace kavex::desktop {

/// Files that the user hands us. While no phone is paired a dropped file is taken for a picture of its
/// QR code; after that, files go to the phone.
class Drops {
public:
    enum class Target { MainWindow, Panel, Icon };

    Drops(RuntimeHandle& runtime, FilePicker& picker, Navigation& navigation, Panel& panel,
          Background background)
        : runtime_(runtime),
          picker_(picker),
          navigation_(navigation),
          panel_(panel),
          background_(background) {}

    void dropped(Paths paths, Target target);

    /// Whether a drag over the icon is welcome. A long list is welcome unseen, so as not to stall the drag.
    static bool icon_accepts(const Paths& paths);
    /// False when there is no file among the paths.
    bool dropped_on_icon(Paths paths);

    /// Sends what the user chooses in the file dialog. `closed` runs when that is over.
    void pick_and_send(std::function<void()> closed);

private:
    RuntimeHandle& runtime_;
    FilePicker& picker_;
    Navigation& navigation_;
    Panel& panel_;
    Background background_;
};

}  // namespace kavex::desktop
