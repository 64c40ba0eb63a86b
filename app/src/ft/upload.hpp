#pragma once

#include "job.hpp"

namespace kavex::app::ft {

/// Sends files to the phone, which checks each segment's hash and is told when it has a file whole.
class Upload final : public Job {
public:
    Upload(Shared& shared, std::vector<engine::FtFile> files, std::string tag);

    Outcome<> prepare(const Attempt& attempt) override;
    Outcome<> move(const Attempt& attempt, Chan& chan, const Task& task) override;

private:
    /// What the phone knows the file by, through all attempts.
    [[nodiscard]] std::string id_of(std::size_t item) const;
    /// Gives the hash of what it sent.
    [[nodiscard]] Outcome<std::string> send_segment(Chan& chan, const Task& task);
    [[nodiscard]] Outcome<> finish(Chan& chan, std::size_t item);

    Shared& shared_;
    std::vector<engine::FtFile> files_;
    std::string tag_;
};

}  // namespace kavex::app::ft
