#include "service.hpp"

#include <algorithm>

#include "kavex_base/channel.hpp"
#include "kavex_base/thread.hpp"
#include "kavex_glib/signal.hpp"
#include "kavex_glib/system_bus.hpp"

namespace kavex::platform::bluez {
namespace {

constexpr const char* bus_name = "org.bluez";

void free_objects(GList* list) {
    g_list_free_full(list, g_object_unref);
}
using ObjectList = Owned<GList, free_objects>;

/// Makes a stop request cancel a GIO operation.
class Cancellation {
public:
    explicit Cancellation(const std::stop_token& stop)
        : callback_(stop, [this] { g_cancellable_cancel(get()); }) {}

    [[nodiscard]] GCancellable* get() const { return cancellable_.get(); }

private:
    glib::Object<GCancellable> cancellable_{g_cancellable_new()};
    std::stop_callback<std::function<void()>> callback_;
};

}  // namespace

glib::Variant Change::value(const char* name, const char* type) const {
    return glib::Variant{properties ? g_variant_lookup_value(properties, name, G_VARIANT_TYPE(type))
                                    : nullptr};
}

ble::Result<std::unique_ptr<Service>> Service::open(const std::stop_token& stop) {
    auto service = std::make_unique<Service>();
    // GDBus delivers an object's signals to the context that was the default when the object was made.
    g_main_context_push_thread_default(service->context_.get());
    const auto connected = service->connect(stop);
    g_main_context_pop_thread_default(service->context_.get());
    if (!connected) return std::unexpected{connected.error()};

    service->thread_ = try_start_thread("kavex-bluez", std::bind_front(&Service::run, service.get()));
    if (!service->thread_) return std::unexpected{"no thread for Bluetooth"};
    return service;
}

Service::Service() : context_(g_main_context_new()) {}

Service::~Service() {
    thread_.reset();
    manager_.reset();
    // BlueZ ends a client's scan and subscriptions when the client leaves the bus.
    if (bus_) g_dbus_connection_close_sync(bus_.get(), nullptr, nullptr);
    // What still waits in the context holds references to the connection.
    while (g_main_context_iteration(context_.get(), FALSE)) {
    }
}

ble::Result<> Service::connect(const std::stop_token& stop) {
    const Cancellation cancellation{stop};
    glib::Error error;
    bus_ = glib::connect_to_system_bus(cancellation.get(), error);
    if (!bus_) return std::unexpected{error.message()};

    manager_.reset(g_dbus_object_manager_client_new_sync(
        bus_.get(), G_DBUS_OBJECT_MANAGER_CLIENT_FLAGS_DO_NOT_AUTO_START, bus_name, "/", nullptr, nullptr,
        nullptr, cancellation.get(), error.out()));
    if (!manager_) return std::unexpected{error.message()};
    connect_signals();
    return {};
}

void Service::connect_signals() {
    using enum Change::Kind;
    glib::connect(manager_.get(), "object-added",
                  [this](GDBusObject* object) { tell_of_all_interfaces(Added, object); });
    glib::connect(manager_.get(), "object-removed",
                  [this](GDBusObject* object) { tell_of_all_interfaces(Removed, object); });
    glib::connect(manager_.get(), "interface-removed",
                  [this](GDBusObject*, GDBusProxy* proxy) { tell(Removed, proxy); });
    glib::connect(manager_.get(), "interface-proxy-properties-changed",
                  [this](GDBusObject*, GDBusProxy* proxy, GVariant* properties, char** /*invalidated*/) {
                      tell(Updated, proxy, properties);
                  });
    glib::connect(bus_.get(), "closed", [this](gboolean, GError*) { tell(BusClosed, nullptr); });
}

void Service::tell(Change::Kind kind, GDBusProxy* proxy, GVariant* properties) {
    Change change{.kind = kind, .properties = properties};
    if (proxy) change.object = {g_dbus_proxy_get_object_path(proxy), g_dbus_proxy_get_interface_name(proxy)};
    const std::lock_guard lock{mutex_};
    for (const auto& [owner, listener] : listeners_) listener(change);
    changed_.notify_all();
}

void Service::tell_of_all_interfaces(Change::Kind kind, GDBusObject* object) {
    const ObjectList proxies{g_dbus_object_get_interfaces(object)};
    for (const GList* each = proxies.get(); each; each = each->next) tell(kind, G_DBUS_PROXY(each->data));
}

void Service::run(const std::stop_token& stop) {
    const std::stop_callback wake{stop, [this] { g_main_context_wakeup(context_.get()); }};
    g_main_context_push_thread_default(context_.get());
    while (!stop.stop_requested()) g_main_context_iteration(context_.get(), TRUE);
    g_main_context_pop_thread_default(context_.get());
}

void Service::listen(const void* owner, Listener listener) {
    const std::lock_guard lock{mutex_};
    listeners_[owner] = std::move(listener);
}

void Service::stop_listening(const void* owner) {
    const std::lock_guard lock{mutex_};
    listeners_.erase(owner);
}

std::vector<Object> Service::objects(const char* interface, std::string_view path_prefix) const {
    std::vector<Object> found;
    const ObjectList all{g_dbus_object_manager_get_objects(manager_.get())};
    for (const GList* each = all.get(); each; each = each->next) {
        auto* object = G_DBUS_OBJECT(each->data);
        const glib::Object<GDBusInterface> proxy{g_dbus_object_get_interface(object, interface)};
        const std::string path = g_dbus_object_get_object_path(object);
        if (proxy && path.starts_with(path_prefix)) found.push_back({path, interface});
    }
    std::ranges::sort(found, {}, &Object::path);
    return found;
}

glib::Variant Service::property(const Object& object, const char* name, const char* type) const {
    const glib::Object<GDBusInterface> proxy{
        g_dbus_object_manager_get_interface(manager_.get(), object.path.c_str(), object.interface.c_str())};
    if (!proxy) return nullptr;
    glib::Variant value{g_dbus_proxy_get_cached_property(G_DBUS_PROXY(proxy.get()), name)};
    if (!value || !g_variant_is_of_type(value.get(), G_VARIANT_TYPE(type))) return nullptr;
    return value;
}

bool Service::flag(const Object& object, const char* name) const {
    const auto value = property(object, name, "b");
    return value && g_variant_get_boolean(value.get());
}

std::vector<std::string> Service::texts(const Object& object, const char* name) const {
    const auto value = property(object, name, "as");
    std::vector<std::string> texts(value ? g_variant_n_children(value.get()) : 0);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const glib::Variant text{g_variant_get_child_value(value.get(), i)};
        texts[i] = g_variant_get_string(text.get(), nullptr);
    }
    return texts;
}

ble::Result<> Service::call(const Object& object, const char* method, GVariant* arguments, Duration limit,
                            const std::stop_token& stop) {
    const Cancellation cancellation{stop};
    glib::Error error;
    const glib::Variant answer{
        g_dbus_connection_call_sync(bus_.get(), bus_name, object.path.c_str(), object.interface.c_str(),
                                    method, arguments, nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START,
                                    saturating_cast<int>(limit.count()), cancellation.get(), error.out())};
    catch_up();
    if (!answer) return std::unexpected{error.message()};
    return {};
}

// An answer reaches its caller directly, overtaking the signals that wait in the context. Sources of one
// priority run in the order of their coming, so ours runs after those.
void Service::catch_up() {
    Channel<bool> reached;
    const auto report = [](gpointer channel) -> gboolean {
        static_cast<Channel<bool>*>(channel)->close();
        return G_SOURCE_REMOVE;
    };
    const Owned<GSource, g_source_unref> source{g_idle_source_new()};
    g_source_set_priority(source.get(), G_PRIORITY_DEFAULT);
    g_source_set_callback(source.get(), report, &reached, nullptr);
    g_source_attach(source.get(), context_.get());
    std::ignore = reached.receive();
}

bool Service::wait_until(const std::function<bool()>& condition, Duration limit,
                         const std::stop_token& stop) {
    std::unique_lock lock{mutex_};
    return changed_.wait_for(lock, stop, limit, condition);
}

}  // namespace kavex::platform::bluez
