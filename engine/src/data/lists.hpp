#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

namespace kavex::engine {

/// Caps a list that is kept oldest first.
template <typename T>
void keep_last(std::vector<T>& list, std::size_t count) {
    if (list.size() > count) list.erase(list.begin(), list.end() - count);
}

/// The list in runs of `size`, of which the last may be shorter.
template <typename T>
std::vector<std::vector<T>> chunks(std::vector<T> list, std::size_t size) {
    std::vector<std::vector<T>> runs;
    for (T& item : list) {
        if (runs.empty() || runs.back().size() == size) runs.emplace_back();
        runs.back().push_back(std::move(item));
    }
    return runs;
}

/// Null when no entry fits.
auto* find_first(auto& list, const auto& fits) {
    const auto found = std::ranges::find_if(list, fits);
    return found == list.end() ? nullptr : &*found;
}

/// Removes and gives the first entry whose `field` equals `value`.
template <typename T>
std::optional<T> take_first(std::vector<T>& list, const auto& value, auto field) {
    const auto found = std::ranges::find(list, value, field);
    if (found == list.end()) return std::nullopt;
    std::optional<T> taken{std::move(*found)};
    list.erase(found);
    return taken;
}

/// Whether the `field` of some entry equals `value`.
template <typename Field = std::identity>
bool holds(const auto& list, const auto& value, Field field = {}) {
    return std::ranges::find(list, value, field) != list.end();
}

}  // namespace kavex::engine
