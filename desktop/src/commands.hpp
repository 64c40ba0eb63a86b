#pragma once

#include "kavex_desktop/shell.hpp"

#include "background.hpp"
#include "command_table.hpp"
#include "documents.hpp"
#include "drops.hpp"
#include "indicators.hpp"
#include "navigation.hpp"
#include "pages.hpp"
#include "panel.hpp"
#include "permissions.hpp"
#include "preferences.hpp"
#include "ring.hpp"
#include "state.hpp"
#include "update.hpp"

namespace kavex::desktop {

/// Everything that the pages can ask of the shell, and who does it.
struct Commands {
    const Backends& backends;
    Background background;
    State& state;
    const Pages& pages;
    Indicators& indicators;
    Navigation& navigation;
    Panel& panel;
    Ring& ring;
    Preferences& preferences;
    Permissions& permissions;
    const UpdateCheck& update;
    Drops& drops;
    Documents& documents;

    /// The table refers to this object.
    CommandTable table();

private:
    void add_runtime_commands(CommandTable& table);
    void add_file_commands(CommandTable& table);
    void add_preference_commands(CommandTable& table);
    void add_permission_commands(CommandTable& table);
    void add_window_commands(CommandTable& table);
};

}  // namespace kavex::desktop
