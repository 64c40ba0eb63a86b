/*
 * Brings files from the phone into part files, segment by segment, and names each one once it is
 * whole. Before an attempt's workers start, `prepare` fetches the offer if nothing was picked,
 * makes the folder, and finishes files that lack only their last step. A worker then calls `move`,
 * which requests a segment, writes it at its offset while hashing it, and compares the trailer's
 * hash before the ledger counts it. The worker that verifies a file's last segment also flushes
 * and renames the file.
 */
#include "download.hpp"

#include "kavex_base/text.hpp"
#include "kavex_base/thread.hpp"
#include "kavex_core/crypto.hpp"

namespace kavex::app::ft {
namespace {

constexpr int longest_offer = 200;
// Stands for a size that the phone did not name and, in a request, for a length that we can't
// name.
constexpr int unknown_size = -1;

// An indexer or a virus scanner may hold a new file for a moment.
constexpr int rename_tries = 11;
constexpr Duration rename_pause = 300ms;

// The hash is compared first, so "segment short" here means that what came was intact but of the
// wrong length.
Outcome<> check_trailer(ByteView payload, std::string_view hash, bool length_right) {
    const auto trailer = parse_payload(payload);
    if (!trailer) return Failure{trailer.error()};
    if ((*trailer)["sha"].text() != hash) return broken("segment hash wrong");
    if (!length_right) return broken("segment short");
    return {};
}

}  // namespace

Download::Download(Shared& shared, const std::vector<engine::FtPick>& picks, const std::string& folder,
                   const std::string& tag, FtSink events)
    : shared_(shared),
      events_(std::move(events)),
      picked_(!picks.empty()),
      listed_(picked_),
      parts_(folder, tag) {
    for (const auto& pick : picks) add({pick.id, pick.name}, static_cast<std::int64_t>(pick.size));
}

// Both lists grow together, so that one index finds a file's id and name here and its segments in
// the ledger. `items_` has no lock: it grows only before the workers start to read it.
void Download::add(Item item, std::int64_t size) {
    items_.push_back(std::move(item));
    shared_.ledger.add(size >= 0 ? Size{size} : std::nullopt);
}

Outcome<> Download::prepare(const Attempt& attempt) {
    // Asked once in a run, as a second listing would add the same files again under new indexes.
    if (!listed_) {
        if (auto listed = list_offer(attempt); !listed) return listed;
    }
    if (const auto made = parts_.make_folder(); !made) return saving(made.error());
    // `next_task` no longer hands out files with all segments verified, so without this loop a
    // file whose rename failed would never get its name.
    for (const std::size_t item : shared_.ledger.unfinished()) {
        if (auto finished = finish(attempt, item); !finished) return finished;
    }
    return {};
}

Outcome<> Download::list_offer(const Attempt& attempt) {
    auto chan = attempt.open();
    if (!chan) return Failure{chan.error()};
    const auto reply = chan->ask({{"op", "list"}, {"kind", "offer"}, {"before", 0}, {"n", longest_offer}});
    if (!reply) return Failure{reply.error()};

    engine::FtIn::Offer offer;
    for (const Json& listed : (*reply)["items"].items()) {
        // Without an id the file can't be requested, so it stays out of both the ledger and the
        // offer.
        if (!listed["id"].is_text()) continue;
        const std::string name = listed["name"].as_text().value_or("file");
        const std::int64_t size = listed["size"].as_int().value_or(unknown_size);
        add({listed["id"].text(), name}, size);
        offer.items.push_back({name, saturating_cast<std::uint64_t>(size)});
    }
    // Set only after a good reply, so a listing that failed is repeated at the next attempt.
    listed_ = true;
    events_(std::move(offer));
    return {};
}

Outcome<> Download::move(const Attempt& attempt, Chan& chan, const Task& task) {
    const auto header = request(chan, task);
    if (!header) return picked_ ? on_pick_refused(chan, task, header.error()) : Failure{header.error()};
    // The file may have changed since it was picked. This must come out before new bytes are mixed
    // with old ones.
    if (picked_) {
        if (auto same = check_size(task.item, *header); !same) return same;
    }
    if (auto stored = store(chan, task); !stored) return stored;
    return shared_.ledger.mark_verified(task) ? finish(attempt, task.item) : Outcome<>{};
}

// Reads only the header. The data frames and the trailer still wait in the channel, so the caller
// must read them or give the channel up.
Outcome<Json> Download::request(Chan& chan, const Task& task) const {
    const Json length = task.length ? Json(*task.length) : Json(unknown_size);
    return chan.ask({{"op", "get"}, {"id", items_[task.item].id}, {"off", task.offset}, {"len", length}});
}

Outcome<> Download::check_size(std::size_t item, const Json& header) const {
    const std::int64_t size = header["size"].as_int().value_or(unknown_size);
    // A header without a size passes. A size for a file that had none counts as a change, and the
    // failure carries it to the ledger.
    if (size >= 0 && Size{size} != shared_.ledger.size_of(item)) return changed(item, size);
    return {};
}

Outcome<> Download::on_pick_refused(Chan& chan, const Task& task, const Stop& refusal) {
    if (refusal.phone_said("missing")) {
        // Several workers may hear that the same file is missing, and the first to mark it counts
        // it. Success lets the worker go on, as `next_task` skips the file's other segments.
        if (shared_.ledger.mark_finished(task.item)) ++shared_.gone;
        parts_.remove(task.item);
        return {};
    }
    if (refusal.phone_said("bad") && task.offset > 0) {
        // The file may have shrunk to before this offset. An empty segment tells its size.
        const auto header = request(chan, {.item = task.item, .length = 0});
        if (!header) return Failure{header.error()};
        if (const auto trailer = chan.reply(); !trailer) return Failure{trailer.error()};
        if (auto same = check_size(task.item, *header); !same) return same;
    }
    // The size does not explain the refusal, so it stands.
    return Failure{refusal};
}

Outcome<> Download::store(Chan& chan, const Task& task) {
    // With no length to overwrite, a failed longer try would leave its tail.
    if (!task.length) parts_.remove(task.item);
    // The shared handle keeps the file open for these writes even if another worker removes the
    // item meanwhile.
    const auto file = parts_.open(task.item);
    if (!file) return saving(file.error());
    if (auto received = receive(chan, **file, task); !received) return received;
    // The disk works while the next segment arrives, and a large file does not crowd out the cache.
    (*file)->start_flush(task.offset + segment_size);
    return {};
}

Outcome<> Download::receive(Chan& chan, const Fd& file, const Task& task) {
    core::Sha256 hash;
    // Without a length, there is no limit and the trailer ends the segment. With a length of 8
    // MiB, the loop gives up once more than 16 MiB have come.
    const std::uint64_t most = task.length.value_or(std::numeric_limits<std::uint64_t>::max());
    // Reading on a little after an overrun tells a wrong hash from a wrong length.
    for (std::uint64_t received = 0; received <= saturating_add(most, segment_size);) {
        const auto frame = chan.recv();
        if (!frame) return Failure{frame.error()};
        const ByteView data = frame->payload;
        if (frame->kind == json_frame) {
            return check_trailer(data, hex(hash.finish()), !task.length || received == *task.length);
        }
        // Beyond the length lies the next segment, perhaps verified already.
        if (received + data.size() <= most) {
            // Written before the hash is known: a bad segment is not marked verified, so a later
            // try writes over it.
            const auto written = file.write_all_at(task.offset + received, data);
            if (!written) return saving(written.error());
        }
        hash.update(data);
        received += data.size();
        shared_.bytes_moved += data.size();
    }
    return broken("segment short");
}

Outcome<> Download::flush(std::size_t item) {
    const auto file = parts_.open(item);
    const auto flushed = file ? (*file)->flush() : std::unexpected{file.error()};
    if (flushed) return {};
    // The system tells of lost data only once: a later attempt's flush would succeed.
    shared_.ledger.start_over(item, shared_.ledger.size_of(item));
    // Drops the open file too, so that the next `store` creates a new one.
    parts_.remove(item);
    return saving(flushed.error());
}

Outcome<> Download::finish(const Attempt& attempt, std::size_t item) {
    // The data must be on the disk before the rename, or a crash could leave a named file without
    // its contents.
    if (auto flushed = flush(item); !flushed) return flushed;
    auto path = parts_.keep(item, items_[item].name);
    // The rename above was the first try, so up to ten pauses of 300 ms follow, 3 s in all.
    for (int tries = 1; !path && tries < rename_tries; ++tries) {
        // An interrupted file keeps its verified segments, and `prepare` comes back to it in the
        // next attempt.
        if (!sleep_for(attempt.interrupt, rename_pause)) return paused();
        path = parts_.keep(item, items_[item].name);
    }
    if (!path) return saving(path.error());

    shared_.ledger.mark_finished(item);
    const std::lock_guard lock{saved_mutex_};
    saved_.push_back(repair_utf8(path->native()));
    ++shared_.files_done;
    return {};
}

}  // namespace kavex::app::ft
