/*
 * Finds the joined Wi-Fi network by following object paths through NetworkManager on the system
 * bus: from the device list to a device's active access point, and from there to its name. Every
 * step is one blocking property read, and a null result ends that path. The connection is opened
 * for a single lookup and closed after it.
 */
#include "wifi_name.hpp"

#include "kavex_base/text.hpp"
#include "kavex_glib/system_bus.hpp"

namespace kavex::platform {
namespace {

/// A search waits for the name, and can well do without it.
constexpr int answer_limit_ms = 1000;

constexpr const char* service = "org.freedesktop.NetworkManager";

class NetworkManager {
public:
    // A failed connection is not reported here: it leaves bus_ null, which get checks before each
    // read.
    NetworkManager() {
        glib::Error no_bus;
        bus_ = glib::connect_to_system_bus(nullptr, no_bus);
    }

    ~NetworkManager() {
        if (bus_) g_dbus_connection_close_sync(bus_.get(), nullptr, nullptr);
    }

    /// Null on any failure. `kind` is the last part of the interface's name, with its dot.
    [[nodiscard]] glib::Variant get(const char* path, const std::string& kind, const char* name,
                                    const char* type) const {
        if (!bus_) return nullptr;
        // A kind of ".Device" asks the interface org.freedesktop.NetworkManager.Device, and an
        // empty one the manager itself. The flag keeps the bus from starting the service just for
        // this question.
        const glib::Variant answer{g_dbus_connection_call_sync(
            bus_.get(), service, path, "org.freedesktop.DBus.Properties", "Get",
            g_variant_new("(ss)", (service + kind).c_str(), name), G_VARIANT_TYPE("(v)"),
            G_DBUS_CALL_FLAGS_NO_AUTO_START, answer_limit_ms, nullptr, nullptr)};
        if (!answer) return nullptr;
        // The answer is a tuple around a variant around the value, so two layers come off.
        const glib::Variant boxed{g_variant_get_child_value(answer.get(), 0)};
        glib::Variant value{g_variant_get_variant(boxed.get())};
        // Callers read the value as a string or an array without a further check, so another type
        // must not get past this point.
        if (!g_variant_is_of_type(value.get(), G_VARIANT_TYPE(type))) return nullptr;
        return value;
    }

private:
    glib::Object<GDBusConnection> bus_;
};

// The text belongs to the variant, so the pointer is good only as long as the variant is held.
const char* text_in(const glib::Variant& value) {
    return value ? g_variant_get_string(value.get(), nullptr) : "";
}

std::optional<std::string> joined_network(const NetworkManager& manager, const char* device) {
    const auto access_point = manager.get(device, ".Device.Wireless", "ActiveAccessPoint", "o");
    // A device that is not Wi-Fi lacks this interface and ends here.
    if (!access_point) return std::nullopt;
    const auto ssid = manager.get(text_in(access_point), ".AccessPoint", "Ssid", "ay");
    if (!ssid) return std::nullopt;
    // An SSID is raw bytes in no promised encoding, so it need not be valid UTF-8.
    return repair_utf8(text_of(glib::bytes_in(ssid.get())));
}

}  // namespace

std::optional<std::string> wifi_name(std::string_view interface) {
    const NetworkManager manager;
    const auto devices = manager.get("/org/freedesktop/NetworkManager", "", "Devices", "ao");
    // A null list is tested first, since it can't be asked for its length.
    for (gsize i = 0; devices && i < g_variant_n_children(devices.get()); ++i) {
        const glib::Variant path{g_variant_get_child_value(devices.get(), i)};
        const char* device = text_in(path);
        if (!interface.empty() && interface != text_in(manager.get(device, ".Device", "Interface", "s")))
            continue;
        // A device without a network does not end the search; the next one is tried.
        if (auto name = joined_network(manager, device)) return name;
    }
    return std::nullopt;
}

}  // namespace kavex::platform
