#pragma once

#include <functional>
#include <vector>

#include "kavex_base/time.hpp"
#include "kavex_glib/owned.hpp"

namespace kavex::dbus {

/// One interface of another program's object.
struct Remote {
    const char* name;
    const char* path;
    const char* interface;
};

/// One method call.
struct Call {
    Remote remote;
    const char* method;
    GVariant* arguments = nullptr;  ///< A floating tuple, which the call takes over.
    const char* reply_type = nullptr;
    bool starts_service = false;  ///< The bus may start the service if it is not running.
};

Call get_property(const Remote& remote, const char* property);

/// The first value of a reply or signal, out of however many variants it is wrapped in. Null when there
/// is no reply, or the value is not of `type`.
glib::Variant first_value(GVariant* tuple, const char* type);
bool is_true(GVariant* tuple);

/// A back end's use of the session or the system bus. Handlers run on the main loop, and never once this
/// object is gone. Without a bus every call fails and nothing is heard.
class Bus {
public:
    /// The reply is null when the call failed.
    using Handler = std::function<void(GVariant* tuple)>;

    explicit Bus(GBusType type);
    Bus(const Bus&) = delete;
    Bus& operator=(const Bus&) = delete;
    ~Bus();

    /// Null without a bus.
    [[nodiscard]] GDBusConnection* connection() const { return connection_.get(); }

    void call(const Call& call, Handler on_reply) const;

    // These two may be used on any thread.
    void send(const Call& call) const;
    [[nodiscard]] glib::Variant call_and_wait(const Call& call, Duration limit) const;

    /// Hears the signal only from the owner of the remote's name, and only with arguments of `type`. A
    /// null path stands for every object.
    void subscribe(const Remote& remote, const char* signal, const char* type, Handler on_signal);

    /// Calls `changed` soon, and again whenever the name gains or loses an owner.
    void watch(const char* name, std::function<void(bool owned)> changed);

    void emit(const char* path, const char* interface, const char* signal,
              GVariant* arguments = nullptr) const;

private:
    glib::Object<GDBusConnection> connection_;
    glib::Object<GCancellable> cancel_{g_cancellable_new()};
    std::vector<guint> subscriptions_;
    std::vector<guint> watches_;
};

}  // namespace kavex::dbus
