#pragma once

#include <functional>
#include <memory>
#include <utility>

#include <gio/gio.h>

namespace kavex::glib {

namespace detail {

template <typename Result, typename... Arguments>
void connect(void* object, const char* signal, std::function<Result(Arguments...)> handler) {
    using Handler = decltype(handler);
    const auto call = +[](void*, Arguments... arguments, void* data) -> Result {
        return (*static_cast<Handler*>(data))(arguments...);
    };
    g_signal_connect_data(
        object, signal, G_CALLBACK(call), new Handler{std::move(handler)},
        [](void* data, GClosure*) { delete static_cast<Handler*>(data); }, GConnectFlags{});
}

}  // namespace detail

/// Connects a lambda for as long as `object` lives. It must take exactly the signal's arguments after the
/// object itself, and return the signal's type (`gboolean`, not `bool`).
template <typename Lambda>
void connect(void* object, const char* signal, Lambda handler) {
    detail::connect(object, signal, std::function{std::move(handler)});
}

/// The `callback` and `data` that an asynchronous GIO call takes, around a lambda that it calls once.
struct Completion {
    using Handler = std::move_only_function<void(GObject* source, GAsyncResult* result)>;

    static void* data(Handler handler) { return new Handler{std::move(handler)}; }

    static void callback(GObject* source, GAsyncResult* result, void* data) {
        const std::unique_ptr<Handler> handler{static_cast<Handler*>(data)};
        (*handler)(source, result);
    }
};

}  // namespace kavex::glib
