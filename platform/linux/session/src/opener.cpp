#include "kavex_dbus/bus.hpp"
#include "kavex_session/session.hpp"

namespace kavex::platform {
namespace {

constexpr dbus::Remote file_manager{"org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                    "org.freedesktop.FileManager1"};

class XdgOpener final : public desktop::Opener {
public:
    void open(const std::string& target) override {
        // GLib reaps the child even after we have let go of it.
        const glib::Object<GSubprocess> child{
            g_subprocess_new(G_SUBPROCESS_FLAGS_NONE, nullptr, "xdg-open", target.c_str(), nullptr)};
    }

    void reveal(const std::filesystem::path& file) override {
        const glib::String uri{g_filename_to_uri(file.c_str(), nullptr, nullptr)};
        if (!uri) return;
        GVariant* const arguments = g_variant_new_parsed("([%s], '')", uri.get());
        bus_.call(
            {.remote = file_manager, .method = "ShowItems", .arguments = arguments, .starts_service = true},
            [this, folder = file.parent_path()](GVariant* reply) {
                if (!reply) open(folder);
            });
    }

private:
    dbus::Bus bus_{G_BUS_TYPE_SESSION};
};

}  // namespace

std::unique_ptr<desktop::Opener> make_opener() {
    return std::make_unique<XdgOpener>();
}

}  // namespace kavex::platform
