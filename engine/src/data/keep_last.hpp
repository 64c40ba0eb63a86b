#pragma once

#include <cstddef>
#include <vector>

namespace kavex::engine {

/// Caps a list that is kept oldest first.
template <typename T>
void keep_last(std::vector<T>& list, std::size_t count) {
    if (list.size() > count) list.erase(list.begin(), list.end() - count);
}

}  // namespace kavex::engine
