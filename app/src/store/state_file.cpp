/*
 * Reads and replaces the state file, and first puts the old content aside when a copy is owed. The
 * mutex covers the copy and the replacement together, which also keeps two writers from sharing
 * the one temporary name. A debt that can't be settled stops the replacement, so the old content
 * remains.
 */
#include "store/state_file.hpp"

#include <fcntl.h>

#include "kavex_base/durable.hpp"

#include "logger.hpp"
#include "store/seal.hpp"

namespace kavex::app {

namespace {

constexpr std::string_view state_name = "state.bin";
constexpr std::string_view lost_name = "state.lost.bin";
constexpr std::string_view temporary_name = "state.tmp";

}  // namespace

IoResult<std::string> StateFile::read() const {
    return read_file(folder_ / state_name);
}

bool StateFile::is_sealed_on_disk() const {
    const auto file = Fd::open(folder_ / state_name, O_RDONLY);
    ByteArray<seal_magic.size()> start{};
    // A file too short for the magic fails the exact read and counts as not sealed.
    return file && file->read_exact(start) && is_sealed(text_of(start));
}

void StateFile::set_copy_owed(bool owed) {
    const std::lock_guard lock{mutex_};
    copy_owed_ = owed;
}

void StateFile::keep_lost() {
    const std::lock_guard lock{mutex_};
    copy_owed_ = true;
    std::ignore = make_owed_copy();
}

bool StateFile::replace(ByteView content) {
    const std::lock_guard lock{mutex_};
    // The order matters: once the new content is in place, the old one can't be copied any more.
    return make_owed_copy() && write_private(state_name, content);
}

bool StateFile::make_owed_copy() {
    if (!copy_owed_) return true;
    const auto content = read();
    // With no file there is nothing to lose, and the debt is settled. Any other read error leaves
    // it owed, so the next `replace` tries again.
    const bool kept =
        content ? write_private(lost_name, bytes_of(*content)) : content.error().kind == ErrorKind::NotFound;
    if (!kept) storage_logger.warn("storage: no copy of the sealed state could be kept");
    copy_owed_ = !kept;
    return kept;
}

bool StateFile::write_private(std::string_view name, ByteView content) const {
    return replace_file(folder_ / name, folder_ / temporary_name, content, owner_only).has_value();
}

}  // namespace kavex::app
