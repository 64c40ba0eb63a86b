#include "kavex_services/services.hpp"

#include <glib.h>

#include "kavex_bluez/central.hpp"
#include "kavex_keyring/keyring.hpp"
#include "kavex_network/snapshot.hpp"
#include "kavex_sound/sound.hpp"

namespace kavex::platform {

app::Services system_services() {
    const auto devices = sound::system_devices();
    return {
        .vault = keyring_vault(std::string{app::app_id}),
        .sound = devices,
        // This desktop never asks for permission to use the microphone.
        .mic_probe =
            [devices] { return app::MicState{.granted = true, .input = audio::has_microphone(*devices)}; },
        .bluetooth = bluez_central(),
        .network = network_snapshot,
    };
}

std::filesystem::path data_folder() {
    namespace fs = std::filesystem;
    auto folder = fs::path{g_get_user_data_dir()} / app::app_id;
    // A folder that can't be made shows as a state that can't be saved.
    std::error_code ignored;
    g_mkdir_with_parents(folder.c_str(), static_cast<int>(fs::perms::owner_all));
    fs::permissions(folder, fs::perms::owner_all, ignored);
    return folder;
}

}  // namespace kavex::platform
