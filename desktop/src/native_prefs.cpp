#include "native_prefs.hpp"

#include <cstdio>
#include <system_error>

#include "kavex_base/fd.hpp"
#include "kavex_base/json.hpp"

#include "logger.hpp"

namespace kavex::desktop {
namespace {

namespace fs = std::filesystem;

constexpr const char* file_name = "native.json";

IoResult<> replace_file(const fs::path& path, std::string_view content) {
    std::error_code error;
    fs::create_directories(path.parent_path(), error);

    const fs::path temporary = path.string() + ".tmp";
    auto written = write_file(temporary, bytes_of(content));
    if (written && std::rename(temporary.c_str(), path.c_str()) != 0) written = last_error();
    if (!written) fs::remove(temporary, error);
    return written;
}

}  // namespace

NativePrefs NativePrefs::load(const fs::path& data_dir) {
    const Json saved = Json::parse(read_file(data_dir / file_name).value_or("")).value_or(Json());
    return {.dnd = saved["dnd"] == true, .menu_bar_only = saved["menu_bar_only"] == true};
}

void NativePrefs::save(const fs::path& data_dir) const {
    const Json saved{{"dnd", dnd}, {"menu_bar_only", menu_bar_only}};
    if (const auto written = replace_file(data_dir / file_name, saved.dump()); !written) {
        logger.warn("prefs: could not save native.json: {}", written.error().message);
    }
}

}  // namespace kavex::desktop
