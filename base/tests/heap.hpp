#pragma once

#include <cstddef>

// From the sanitizers' runtime, which every test program is linked with.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();

namespace kavex {

/// The bytes that the process has allocated and not yet freed.
inline std::size_t heap_in_use() {
    return __sanitizer_get_current_allocated_bytes();
}

}  // namespace kavex
