#pragma once

#include <type_traits>
#include <utility>

namespace kavex::desktop {

/// Assigns, and tells whether that made a difference.
template <typename T>
bool update_value(T& field, std::type_identity_t<T> value) {
    if (field == value) return false;
    field = std::move(value);
    return true;
}

}  // namespace kavex::desktop
