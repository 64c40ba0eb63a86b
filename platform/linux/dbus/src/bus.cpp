/*
 * Carries D-Bus method calls, signals and name watches over one GDBus connection. Arguments arrive
 * floating, and each operation that is given some takes them over before it looks for a
 * connection, so they are freed on either path. Without a connection, calls yield null and the
 * rest do nothing. Handlers otherwise run later, from the main loop, until the destructor cancels
 * and unsubscribes.
 */
#include "kavex_dbus/bus.hpp"

#include <utility>

#include "kavex_glib/signal.hpp"

namespace kavex::dbus {
namespace {

// For `call` alone: `call_and_wait` has its limit from the caller. GDBus reads the count as
// milliseconds.
constexpr Duration reply_limit = 10s;

GDBusCallFlags flags_of(const Call& call) {
    return call.starts_service ? G_DBUS_CALL_FLAGS_NONE : G_DBUS_CALL_FLAGS_NO_AUTO_START;
}

// A reply of another type becomes an error in GDBus, so the caller gets null. Without a type, any
// reply passes.
const GVariantType* reply_type_of(const Call& call) {
    return call.reply_type ? G_VARIANT_TYPE(call.reply_type) : nullptr;
}

/// Frees floating arguments also when there is no bus to hand them to.
glib::Variant take(GVariant* floating) {
    return glib::Variant{floating ? g_variant_ref_sink(floating) : nullptr};
}

template <typename T>
void destroy(void* data) {
    delete static_cast<T*>(data);
}

}  // namespace

// Pass the result to one call only, which uses up the floating arguments. `first_value` unwraps
// the reply.
Call get_property(const Remote& remote, const char* property) {
    return {.remote = {remote.name, remote.path, "org.freedesktop.DBus.Properties"},
            .method = "Get",
            .arguments = g_variant_new("(ss)", remote.interface, property),
            .reply_type = "(v)"};
}

glib::Variant first_value(GVariant* tuple, const char* type) {
    // Null is accepted so that the reply of a failed call can be passed straight in.
    if (!tuple || g_variant_n_children(tuple) == 0) return nullptr;
    glib::Variant value{g_variant_get_child_value(tuple, 0)};
    // Unwraps variants to any depth: a "(v)" whose variant holds another around a "u" ends at the
    // "u". The inner value has its own reference, fetched before the wrapper is dropped.
    while (g_variant_is_of_type(value.get(), G_VARIANT_TYPE_VARIANT))
        value.reset(g_variant_get_variant(value.get()));
    return g_variant_is_of_type(value.get(), G_VARIANT_TYPE(type)) ? std::move(value) : nullptr;
}

bool is_true(GVariant* tuple) {
    const auto flag = first_value(tuple, "b");
    return flag && g_variant_get_boolean(flag.get());
}

// GIO shares one connection per bus type within the process, so the setting below reaches its
// other users too.
Bus::Bus(GBusType type) : connection_(g_bus_get_sync(type, nullptr, nullptr)) {
    // Losing the session's bus ends the session; the system's may merely be restarted.
    if (connection_ && type == G_BUS_TYPE_SYSTEM) g_dbus_connection_set_exit_on_close(connection(), false);
}

Bus::~Bus() {
    // Pending calls still complete after this object is gone. That is why `finish` captures no
    // `this` and drops cancelled results.
    g_cancellable_cancel(cancel_.get());
    for (const guint id : watches_) g_bus_unwatch_name(id);
    for (const guint id : subscriptions_) g_dbus_connection_signal_unsubscribe(connection(), id);
    // `send` only queues its message, which would be lost if the process ended before it was
    // written.
    if (connection_) g_dbus_connection_flush_sync(connection(), nullptr, nullptr);
}

void Bus::call(const Call& call, Handler on_reply) const {
    const auto arguments = take(call.arguments);
    // Here the handler runs before `call` returns, unlike with a bus.
    if (!connection_) return on_reply(nullptr);

    // Any failure other than cancellation, a timeout included, reaches the handler as null. The
    // reply is released after the handler returns, so one that keeps it needs a reference of its
    // own.
    auto finish = [on_reply = std::move(on_reply)](GObject* source, GAsyncResult* result) {
        glib::Error error;
        const glib::Variant reply{
            g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, error.out())};
        if (!error.is(G_IO_ERROR, G_IO_ERROR_CANCELLED)) on_reply(reply.get());
    };
    g_dbus_connection_call(connection(), call.remote.name, call.remote.path, call.remote.interface,
                           call.method, arguments.get(), reply_type_of(call), flags_of(call),
                           reply_limit.count(), cancel_.get(), glib::Completion::callback,
                           glib::Completion::data(std::move(finish)));
}

void Bus::send(const Call& call) const {
    const auto arguments = take(call.arguments);
    if (!connection_) return;
    // With no callback GDBus asks for no reply, so a failure goes unnoticed. No cancellable is
    // passed either, so the destructor doesn't stop the message.
    g_dbus_connection_call(connection(), call.remote.name, call.remote.path, call.remote.interface,
                           call.method, arguments.get(), nullptr, flags_of(call), -1, nullptr, nullptr,
                           nullptr);
}

// Blocks the calling thread for up to `limit`; an error or a timeout gives null.
glib::Variant Bus::call_and_wait(const Call& call, Duration limit) const {
    const auto arguments = take(call.arguments);
    if (!connection_) return nullptr;
    return glib::Variant{g_dbus_connection_call_sync(
        connection(), call.remote.name, call.remote.path, call.remote.interface, call.method, arguments.get(),
        reply_type_of(call), flags_of(call), static_cast<int>(limit.count()), nullptr, nullptr)};
}

void Bus::subscribe(const Remote& remote, const char* signal, const char* type, Handler on_signal) {
    if (!connection_) return;
    // Only the pointer `type` is kept, so the string must outlive the subscription, as a literal
    // does.
    auto checked = [type, on_signal = std::move(on_signal)](GVariant* arguments) {
        if (g_variant_is_of_type(arguments, G_VARIANT_TYPE(type))) on_signal(arguments);
    };
    // The subscription owns the heap copy of the handler and frees it through `destroy` once
    // unsubscribed.
    subscriptions_.push_back(g_dbus_connection_signal_subscribe(
        connection(), remote.name, remote.interface, signal, remote.path, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
        [](GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* arguments,
           void* data) { (*static_cast<Handler*>(data))(arguments); },
        new Handler{std::move(checked)}, destroy<Handler>));
}

// `changed` is also told the state at the start, not only later changes: true while the name has
// an owner, false while it has none.
void Bus::watch(const char* name, std::function<void(bool)> changed) {
    using Changed = decltype(changed);
    if (!connection_) return;
    watches_.push_back(g_bus_watch_name_on_connection(
        connection(), name, G_BUS_NAME_WATCHER_FLAGS_NONE,
        [](GDBusConnection*, const char*, const char*, void* data) { (*static_cast<Changed*>(data))(true); },
        [](GDBusConnection*, const char*, void* data) { (*static_cast<Changed*>(data))(false); },
        new Changed{std::move(changed)}, destroy<Changed>));
}

void Bus::emit(const char* path, const char* interface, const char* signal, GVariant* arguments) const {
    const auto taken = take(arguments);
    if (connection_)
        g_dbus_connection_emit_signal(connection(), nullptr, path, interface, signal, taken.get(), nullptr);
}

}  // namespace kavex::dbus
