#include <system_error>
#include <utility>

#include "kavex_base/log.hpp"
#include "kavex_desktop/product.hpp"
#include "kavex_glib/owned.hpp"
#include "kavex_session/session.hpp"

namespace kavex::platform {
namespace {

namespace fs = std::filesystem;
using KeyFile = Owned<GKeyFile, g_key_file_unref>;

constexpr Logger logger{"kavex_desktop::autostart"};
constexpr const char* group = G_KEY_FILE_DESKTOP_GROUP;

/// One word of a desktop entry's command line, whatever characters it has.
std::string exec_word(std::string_view text) {
    std::string word = "\"";
    for (const char character : text) {
        if (std::string_view{"\"`$\\"}.contains(character)) word += '\\';
        if (character == '%') word += '%';
        word += character;
    }
    return word + '"';
}

class AutostartEntry final : public desktop::LoginItem {
public:
    AutostartEntry(std::string_view app_id, fs::path program)
        : app_id_(app_id),
          program_(std::move(program)),
          file_(fs::path{g_get_user_config_dir()} / "autostart" / (app_id_ + ".desktop")) {}

    [[nodiscard]] Status status() const override {
        if (program_.empty()) return Status::Unsupported;
        const KeyFile entry{g_key_file_new()};
        if (!g_key_file_load_from_file(entry.get(), file_.c_str(), G_KEY_FILE_NONE, nullptr))
            return Status::Disabled;

        const auto has = [&](const char* key, std::string_view wanted) {
            const glib::String value{g_key_file_get_value(entry.get(), group, key, nullptr)};
            return value && value.get() == wanted;
        };
        // The desktops' own settings switch an entry off in these ways, and leave the file there.
        const bool off = has("Hidden", "true") || has("X-GNOME-Autostart-enabled", "false");
        return off ? Status::Disabled : Status::Enabled;
    }

    void set_enabled(bool on) override {
        if (program_.empty()) return;
        const std::string failure = on ? write() : remove();
        if (!failure.empty()) logger.warn("autostart: set_enabled({}) failed ({})", on, failure);
    }

private:
    [[nodiscard]] std::string write() const {
        const KeyFile entry{g_key_file_new()};
        g_key_file_set_string(entry.get(), group, "Type", "Application");
        g_key_file_set_string(entry.get(), group, "Name", desktop::product_name);
        g_key_file_set_string(entry.get(), group, "Icon", app_id_.c_str());
        g_key_file_set_string(entry.get(), group, "Exec", exec_word(program_.native()).c_str());

        std::error_code ignored;
        fs::create_directories(file_.parent_path(), ignored);
        glib::Error error;
        g_key_file_save_to_file(entry.get(), file_.c_str(), error.out());
        return error.message();
    }

    [[nodiscard]] std::string remove() const {
        std::error_code error;
        fs::remove(file_, error);
        return error ? error.message() : "";
    }

    std::string app_id_;
    fs::path program_;
    fs::path file_;
};

}  // namespace

std::unique_ptr<desktop::LoginItem> make_login_item(std::string_view app_id, fs::path program) {
    return std::make_unique<AutostartEntry>(app_id, std::move(program));
}

}  // namespace kavex::platform
