/*
 * Registers our item with the StatusNotifierWatcher and follows whether a host is there to show
 * it. The constructor blocks for the first answer; later answers arrive on callbacks after a host
 * signal or a registration. They all end in set_hosted, which reports changes only.
 */
#include "watcher.hpp"

#include <utility>

namespace kavex::platform::tray {
namespace {

constexpr dbus::Remote watcher{"org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                               "org.kde.StatusNotifierWatcher"};

/// The first answer is waited for, because it decides whether the window opens at all.
constexpr Duration first_answer_limit = 2s;

dbus::Call host_query() {
    return dbus::get_property(watcher, "IsStatusNotifierHostRegistered");
}

}  // namespace

// The first answer goes straight into hosted_, without a call of hosted_changed.
Watcher::Watcher(std::function<void()> hosted_changed)
    : hosted_changed_(std::move(hosted_changed)),
      hosted_(dbus::is_true(bus_.call_and_wait(host_query(), first_answer_limit).get())) {
    for (const char* signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"}) {
        bus_.subscribe(watcher, signal, "r", [this](GVariant*) { ask_for_host(); });
    }
    // A watcher that has just appeared knows no items, so ours is registered again each time the
    // name gains an owner. Without an owner nobody can show it.
    bus_.watch(watcher.name, [this](bool owned) { owned ? register_item() : set_hosted(false); });
}

void Watcher::register_item() {
    const char* our_name = g_dbus_connection_get_unique_name(bus_.connection());
    bus_.send({watcher, "RegisterStatusNotifierItem", g_variant_new("(s)", our_name)});
    ask_for_host();
}

void Watcher::ask_for_host() {
    bus_.call(host_query(), [this](GVariant* reply) { set_hosted(dbus::is_true(reply)); });
}

void Watcher::set_hosted(bool hosted) {
    // The new value is stored before the callback runs, so hosted() is already right inside it. A
    // repeated answer, such as true after true, is silent.
    if (std::exchange(hosted_, hosted) != hosted) hosted_changed_();
}

}  // namespace kavex::platform::tray
