/*
 * Loads and saves two switches as a small JSON object. Loading falls back to an empty value when
 * the file can't be read or parsed, and saving goes through a temporary file.
 */
#include "native_prefs.hpp"

#include <system_error>

#include "kavex_base/durable.hpp"
#include "kavex_base/fd.hpp"
#include "kavex_base/json.hpp"

#include "logger.hpp"

namespace kavex::desktop {
namespace {

namespace fs = std::filesystem;

constexpr const char* file_name = "native.json";
constexpr const char* temporary_name = "native.json.tmp";

}  // namespace

NativePrefs NativePrefs::load(const fs::path& data_dir) {
    const Json saved = Json::parse(read_file(data_dir / file_name).value_or("")).value_or(Json());
    // Comparing with true leaves a switch off when its key is absent.
    return {.dnd = saved["dnd"] == true, .menu_bar_only = saved["menu_bar_only"] == true};
}

void NativePrefs::save(const fs::path& data_dir) const {
    const Json saved{{"dnd", dnd}, {"menu_bar_only", menu_bar_only}};
    std::error_code reported_below;
    // The error is dropped here because without the folder the write below fails too, and that is
    // logged.
    fs::create_directories(data_dir, reported_below);
    const auto written =
        replace_file(data_dir / file_name, data_dir / temporary_name, bytes_of(saved.dump()));
    if (!written) {
        logger.warn("prefs: could not save native.json: {}", written.error().message);
    }
}

}  // namespace kavex::desktop
