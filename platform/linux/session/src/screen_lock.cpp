#include <array>
#include <set>

#include "kavex_dbus/bus.hpp"
#include "kavex_session/session.hpp"

namespace kavex::platform {
namespace {

constexpr dbus::Remote our_session{"org.freedesktop.login1", "/org/freedesktop/login1/session/auto",
                                   "org.freedesktop.login1.Session"};

constexpr auto screen_savers = std::to_array<dbus::Remote>({
    {"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver"},
    {"org.gnome.ScreenSaver", "/org/gnome/ScreenSaver", "org.gnome.ScreenSaver"},
    {"org.cinnamon.ScreenSaver", "/org/cinnamon/ScreenSaver", "org.cinnamon.ScreenSaver"},
    {"org.mate.ScreenSaver", "/org/mate/ScreenSaver", "org.mate.ScreenSaver"},
    {"org.xfce.ScreenSaver", "/org/xfce/ScreenSaver", "org.xfce.ScreenSaver"},
});

class SessionLock final : public desktop::ScreenLock {
public:
    SessionLock() {
        follow_logind();
        for (const dbus::Remote& saver : screen_savers) follow_screen_saver(saver);
    }

    [[nodiscard]] bool locked() const override { return !witnesses_.empty(); }

private:
    void follow_logind() {
        const auto ask = [this] {
            system_.call(dbus::get_property(our_session, "LockedHint"), heed(our_session));
        };
        system_.watch(our_session.name, [ask](bool) { ask(); });
        // The session signals under its own path, never under "auto".
        const dbus::Remote any_object{our_session.name, nullptr, "org.freedesktop.DBus.Properties"};
        system_.subscribe(any_object, "PropertiesChanged", "r", [ask](GVariant*) { ask(); });
    }

    void follow_screen_saver(const dbus::Remote& saver) {
        session_.watch(saver.name,
                       [this, &saver](bool) { session_.call({saver, "GetActive"}, heed(saver)); });
        session_.subscribe(saver, "ActiveChanged", "(b)", heed(saver));
    }

    /// Takes a service's word on the screen. One that has gone, or can't tell, says "unlocked".
    dbus::Bus::Handler heed(const dbus::Remote& service) {
        return [this, &service](GVariant* answer) {
            witnesses_.erase(&service);
            if (dbus::is_true(answer)) witnesses_.insert(&service);
        };
    }

    dbus::Bus session_{G_BUS_TYPE_SESSION};
    dbus::Bus system_{G_BUS_TYPE_SYSTEM};
    std::set<const dbus::Remote*> witnesses_;  ///< The services that say "locked".
};

}  // namespace

std::unique_ptr<desktop::ScreenLock> make_screen_lock() {
    return std::make_unique<SessionLock>();
}

}  // namespace kavex::platform
