#include <fmt/core.h>

#include "kavex_dbus/bus.hpp"
#include "kavex_session/session.hpp"

namespace kavex::platform {
namespace {

class LauncherEntry final : public desktop::Dock {
public:
    explicit LauncherEntry(std::string_view app_id) : uri_(fmt::format("application://{}.desktop", app_id)) {
        // A dock takes this name to say that it listens, and knows nothing of what was said before.
        bus_.watch("com.canonical.Unity", [this](bool owned) {
            if (owned) set_badge(count_);
        });
    }

    void set_badge(std::int64_t count) override {
        count_ = count;
        bus_.emit("/com/canonical/unity/launcherentry/1", "com.canonical.Unity.LauncherEntry", "Update",
                  g_variant_new_parsed("(%s, {'count': <%x>, 'count-visible': <%b>})", uri_.c_str(), count,
                                       gboolean{count != 0}));
    }

private:
    dbus::Bus bus_{G_BUS_TYPE_SESSION};
    std::string uri_;
    std::int64_t count_ = 0;
};

}  // namespace

std::unique_ptr<desktop::Dock> make_dock(std::string_view app_id) {
    return std::make_unique<LauncherEntry>(app_id);
}

}  // namespace kavex::platform
