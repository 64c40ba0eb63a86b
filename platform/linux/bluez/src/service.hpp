#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "kavex_ble/central.hpp"
#include "kavex_glib/owned.hpp"

namespace kavex::platform::bluez {

inline constexpr const char* adapter_interface = "org.bluez.Adapter1";
inline constexpr const char* device_interface = "org.bluez.Device1";
inline constexpr const char* characteristic_interface = "org.bluez.GattCharacteristic1";

/// How long a method may take when its caller has no limit of its own.
inline constexpr Duration usual_limit = 10s;

/// One interface of one of BlueZ's objects.
struct Object {
    std::string path;
    std::string interface;

    bool operator==(const Object&) const = default;
};

struct Change {
    enum class Kind { Added, Updated, Removed, BusClosed };

    Kind kind;
    Object object;
    GVariant* properties = nullptr;  ///< The new values of an `Updated` object.

    /// The property's new value, if it is among them.
    [[nodiscard]] glib::Variant value(const char* name, const char* type) const;
};

/// A live copy of BlueZ's objects, on a connection and a thread of its own, so that it works with and
/// without a window's main loop. When BlueZ leaves the bus, all its objects are removed.
class Service {
public:
    /// Called on the service's thread. It may read objects, but not call or wait.
    using Listener = std::function<void(const Change&)>;

    [[nodiscard]] static ble::Result<std::unique_ptr<Service>> open(const std::stop_token& stop);

    Service();
    ~Service();

    void listen(const void* owner, Listener listener);
    /// Afterwards the owner's listener is not running, and never will.
    void stop_listening(const void* owner);

    /// Sorted by path.
    [[nodiscard]] std::vector<Object> objects(const char* interface, std::string_view path_prefix) const;
    /// Null unless the object has the property, and with that type.
    [[nodiscard]] glib::Variant property(const Object& object, const char* name, const char* type) const;
    [[nodiscard]] bool flag(const Object& object, const char* name) const;
    [[nodiscard]] std::vector<std::string> texts(const Object& object, const char* name) const;

    /// Takes over the floating `arguments`. On return, all that BlueZ signalled before its answer is in
    /// the copy and has been told to the listeners.
    [[nodiscard]] ble::Result<> call(const Object& object, const char* method, GVariant* arguments,
                                     Duration limit, const std::stop_token& stop);

    /// Tries `condition` after every change; gives its last result.
    bool wait_until(const std::function<bool()>& condition, Duration limit, const std::stop_token& stop);

private:
    [[nodiscard]] ble::Result<> connect(const std::stop_token& stop);
    void connect_signals();
    void tell(Change::Kind kind, GDBusProxy* proxy, GVariant* properties = nullptr);
    void tell_of_all_interfaces(Change::Kind kind, GDBusObject* object);
    void run(const std::stop_token& stop);
    void catch_up();

    Owned<GMainContext, g_main_context_unref> context_;
    glib::Object<GDBusConnection> bus_;
    glib::Object<GDBusObjectManager> manager_;

    std::mutex mutex_;  ///< Guards the listeners, and is held while they run.
    std::condition_variable_any changed_;
    std::map<const void*, Listener> listeners_;

    std::optional<std::jthread> thread_;
};

}  // namespace kavex::platform::bluez
