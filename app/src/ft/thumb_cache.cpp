/*
 * Keeps fetched pictures under one lock and counts their bytes. A store that carries an outdated
 * epoch is dropped.
 */
#include "thumb_cache.hpp"

namespace kavex::app::ft {

std::optional<Bytes> ThumbCache::find(const std::string& id) const {
    const std::lock_guard lock{mutex_};
    const auto found = pictures_.find(id);
    return found != pictures_.end() ? std::optional{found->second} : std::nullopt;
}

std::uint64_t ThumbCache::epoch() const {
    const std::lock_guard lock{mutex_};
    return epoch_;
}

void ThumbCache::store(const std::string& id, const Bytes& picture, std::uint64_t epoch) {
    const std::lock_guard lock{mutex_};
    if (epoch != epoch_) return;
    if (total_ + picture.size() > capacity) {
        pictures_.clear();
        total_ = 0;
    }
    Bytes& kept = pictures_[id];
    // An id that is new starts with an empty entry, so its old size is 0. The sum must come before
    // the assignment, which overwrites that size.
    total_ = total_ - kept.size() + picture.size();
    kept = picture;
}

void ThumbCache::clear() {
    const std::lock_guard lock{mutex_};
    ++epoch_;
    pictures_.clear();
    total_ = 0;
}

}  // namespace kavex::app::ft
