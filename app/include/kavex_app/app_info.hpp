#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kavex_app/key_vault.hpp"
#include "kavex_audio/devices.hpp"
#include "kavex_ble/central.hpp"
#include "kavex_lan/snapshot.hpp"

namespace kavex::app {

/// Names the data folder, the key in the vault and the application on the desktop.
inline constexpr std::string_view app_id = "app.kavex.Desktop";

/// Each is absent when it is not known.
struct MicState {
    std::optional<bool> granted;  ///< The user allows the microphone.
    std::optional<bool> input;    ///< There is one.
};

/// Called on the runtime thread, at most once a second.
using MicProbe = std::function<MicState()>;

/// Without a primary host there is no relay; without a backup the primary stands in for it.
struct RelayHosts {
    std::string primary;
    std::string backup;

    /// The build settings `KAVEX_RELAY_HOST` and `KAVEX_RELAY_BACKUP_HOST`.
    static RelayHosts built_in();
};

/// The platform's back ends.
struct Services {
    std::shared_ptr<KeyVault> vault;  ///< Without one, the state is stored plain.
    audio::Devices sound;
    MicProbe mic_probe;  ///< May be empty.
    std::shared_ptr<ble::Central> bluetooth;
    lan::SnapshotSource network;
};

/// All that the runtime is told at its start.
struct AppInfo {
    std::string app;  ///< The version, and the platform in parentheses.
    std::string name;
    std::string model;
    std::string os;
    std::filesystem::path save_dir;  ///< For received files.
    RelayHosts relay_hosts;
    Services services;
};

}  // namespace kavex::app
