/*
 * Sends files to the phone in segments, as tasks cut from the shared ledger. A segment goes as
 * "put", its data frames, then "seg_end" with the hash. Once the ledger finds a file complete,
 * "done" is sent for it and it is counted as finished. Errors return to the caller as a Stop, and
 * the ledger keeps what was verified before them.
 */
#include "upload.hpp"

#include <fcntl.h>
#include <fmt/core.h>

#include "kavex_base/fd.hpp"
#include "kavex_core/crypto.hpp"

namespace kavex::app::ft {
namespace {

constexpr std::uint64_t largest_data_frame = 512_KiB;

}  // namespace

Upload::Upload(Shared& shared, std::vector<engine::FtFile> files, std::string tag)
    : shared_(shared), files_(std::move(files)), tag_(std::move(tag)) {
    // Files are added in order, as a ledger item is also the index into files_ and part of the id.
    for (const auto& file : files_) shared_.ledger.add(file.size);
}

// Item 3 with the tag "ab" becomes "3-ab", so two files of the same name stay apart.
std::string Upload::id_of(std::size_t item) const {
    return fmt::format("{}-{}", item, tag_);
}

Outcome<> Upload::prepare(const Attempt& attempt) {
    const auto items = shared_.ledger.unfinished();
    // With nothing to finish, no channel is opened.
    if (items.empty()) return {};
    auto chan = attempt.open();
    if (!chan) return Failure{chan.error()};
    for (const std::size_t item : items) {
        if (auto finished = finish(*chan, item); !finished) return finished;
    }
    return {};
}

Outcome<> Upload::move(const Attempt& /*attempt*/, Chan& chan, const Task& task) {
    const engine::FtFile& file = files_[task.item];
    const auto accepted = chan.ask({
        {"op", "put"},
        {"f", id_of(task.item)},
        {"name", file.name},
        {"mime", file.mime},
        {"size", file.size},
        {"off", task.offset},
        {"len", task.length},
    });
    if (!accepted) return Failure{accepted.error()};

    const auto hash = send_segment(chan, task);
    if (!hash) return Failure{hash.error()};
    if (const auto verified = chan.ask({{"op", "seg_end"}, {"sha", *hash}}); !verified) {
        return Failure{verified.error()};
    }
    // The segment is marked only after the phone has accepted its hash. The call that completes
    // the file returns true and sends "done" on the same channel.
    return shared_.ledger.mark_verified(task) ? finish(chan, task.item) : Outcome<>{};
}

Outcome<std::string> Upload::send_segment(Chan& chan, const Task& task) {
    const auto file = Fd::open(files_[task.item].path, O_RDONLY);
    if (!file) return reading(file.error());
    if (const auto placed = file->seek(task.offset); !placed) return reading(placed.error());

    core::Sha256 hash;
    // The task must have a length. If the channel gives the room asked for, a segment of 1300 KiB
    // goes as frames of 512, 512 and 276 KiB.
    for (std::uint64_t left = *task.length; left > 0;) {
        const auto data = chan.room_for(std::min(left, largest_data_frame));
        // The file is read straight into the channel's own buffer and hashed there, before
        // send_room hands it on.
        if (const auto read = file->read_exact(data); !read) return reading(read.error());
        hash.update(data);
        if (const auto sent = chan.send_room(data_frame); !sent) return Failure{sent.error()};
        shared_.bytes_moved += data.size();
        left -= data.size();
    }
    return hex(hash.finish());
}

Outcome<> Upload::finish(Chan& chan, std::size_t item) {
    if (const auto taken = chan.ask({{"op", "done"}, {"f", id_of(item)}}); !taken)
        return Failure{taken.error()};
    // Reached only when the phone has taken "done"; after a failure the file stays unfinished.
    shared_.ledger.mark_finished(item);
    ++shared_.files_done;
    return {};
}

}  // namespace kavex::app::ft
