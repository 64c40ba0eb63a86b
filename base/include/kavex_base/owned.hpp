#pragma once

#include <memory>

namespace kavex {

template <auto release>
struct ReleaseWith {
    void operator()(auto* handle) const { release(handle); }
};

/// The one owner of a C library's handle: `Owned<EVP_PKEY, EVP_PKEY_free>`.
template <typename T, auto release>
using Owned = std::unique_ptr<T, ReleaseWith<release>>;

}  // namespace kavex
