#pragma once

#include <string>

#include <gio/gio.h>

#include "kavex_base/bytes.hpp"
#include "kavex_base/owned.hpp"

/// Owners for what GLib hands out.
namespace kavex::glib {

template <typename T>
using Object = Owned<T, g_object_unref>;
using Variant = Owned<GVariant, g_variant_unref>;
using String = Owned<char, g_free>;

/// Takes a reference of our own to an object that we were only lent.
template <typename T>
Object<T> retain(T* object) {
    return Object<T>{static_cast<T*>(g_object_ref(object))};
}

/// A copy of the content of a variant of the type "ay".
inline Bytes bytes_in(GVariant* array) {
    gsize size = 0;
    const auto* first = static_cast<const std::byte*>(g_variant_get_fixed_array(array, &size, 1));
    return to_bytes({first, size});
}

/// Receives the error of a GLib call through `out()`.
class Error {
public:
    Error() = default;
    Error(const Error&) = delete;
    Error& operator=(const Error&) = delete;
    ~Error() { g_clear_error(&error_); }

    [[nodiscard]] GError** out() {
        g_clear_error(&error_);
        return &error_;
    }

    explicit operator bool() const { return error_ != nullptr; }
    [[nodiscard]] const GError* get() const { return error_; }
    [[nodiscard]] bool is(GQuark domain, int code) const { return g_error_matches(error_, domain, code); }
    [[nodiscard]] std::string message() const { return error_ ? error_->message : ""; }

private:
    GError* error_ = nullptr;
};

}  // namespace kavex::glib
