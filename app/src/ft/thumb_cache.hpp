#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "kavex_base/bytes.hpp"

namespace kavex::app::ft {

/// The small pictures fetched so far, by item id. When full it is emptied whole. For any thread.
class ThumbCache {
public:
    static constexpr std::size_t capacity = 48_MiB;

    [[nodiscard]] std::optional<Bytes> find(const std::string& id) const;

    /// To be noted before a fetch, and handed to `store` after it.
    [[nodiscard]] std::uint64_t epoch() const;
    /// Does nothing after a `clear` since `epoch`: the picture may be a forgotten phone's.
    void store(const std::string& id, const Bytes& picture, std::uint64_t epoch);

    void clear();

private:
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Bytes> pictures_;
    std::size_t total_ = 0;  ///< Bytes of pictures.
    std::uint64_t epoch_ = 0;
};

}  // namespace kavex::app::ft
