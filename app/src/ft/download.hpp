#pragma once

#include <mutex>

#include "file_transfer.hpp"
#include "job.hpp"
#include "part_files.hpp"

namespace kavex::app::ft {

/// Fetches files into the received-files folder. Each segment goes straight into its place in a part file,
/// and a file gets its name only when all of its segments are verified and on the disk.
class Download final : public Job {
public:
    /// Without `picks`, it asks the phone what it offers, and tells `events`.
    Download(Shared& shared, const std::vector<engine::FtPick>& picks, const std::string& folder,
             const std::string& tag, FtSink events);

    Outcome<> prepare(const Attempt& attempt) override;
    Outcome<> move(const Attempt& attempt, Chan& chan, const Task& task) override;
    void discard(std::size_t item) override { parts_.remove(item); }
    [[nodiscard]] std::vector<std::string> saved() const override { return saved_; }

private:
    struct Item {
        std::string id;
        std::string name;
    };

    void add(Item item, std::int64_t size);
    [[nodiscard]] Outcome<> list_offer(const Attempt& attempt);

    [[nodiscard]] Outcome<Json> request(Chan& chan, const Task& task) const;
    /// Fails with `Changed` when the header names another size than the item had.
    [[nodiscard]] Outcome<> check_size(std::size_t item, const Json& header) const;
    [[nodiscard]] Outcome<> on_pick_refused(Chan& chan, const Task& task, const Stop& refusal);
    [[nodiscard]] Outcome<> store(Chan& chan, const Task& task);
    [[nodiscard]] Outcome<> receive(Chan& chan, const Fd& file, const Task& task);
    [[nodiscard]] Outcome<> flush(std::size_t item);
    [[nodiscard]] Outcome<> finish(const Attempt& attempt, std::size_t item);

    Shared& shared_;
    FtSink events_;
    bool picked_;
    bool listed_;
    std::vector<Item> items_;  ///< Their sizes are in the ledger.
    PartFiles parts_;
    std::mutex saved_mutex_;
    std::vector<std::string> saved_;
};

}  // namespace kavex::app::ft
