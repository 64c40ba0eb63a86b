#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/ft_line.hpp"
#include "engine/files/progress.hpp"
#include "engine/files/where.hpp"
#include "engine/step.hpp"

namespace kavex::engine {

class Browse;

enum class FilesStage { Idle, Asking, Joining, Moving, Paused, Done, Failed };

/// Negotiates one transfer at a time with the phone, hands it to the worker and follows it. No byte of a
/// file passes through here.
class Files {
public:
    Files(Step& step, FtLine& line, Browse& browse, std::string folder)
        : step_(step), line_(line), browse_(browse), folder_(std::move(folder)) {}

    [[nodiscard]] bool asking() const { return stage_ == FilesStage::Asking; }
    [[nodiscard]] Json view() const;

    // The user's commands.
    void accept();
    void decline();
    void send(const Json& files);
    void take(std::vector<FtPick> picks);
    void cancel();
    void reset();

    // The phone's messages. Those about a browse session are passed on.
    void on_offer(const Json& message);
    void on_where(const Json& message);
    void on_pause(const Json& message);
    void on_resume(const Json& message);

    // The worker's events.
    void on(const FtIn::Answered& answered);
    void on(const FtIn::Offer& offer);
    void on(const FtIn::Progress& progress);
    void on(const FtIn::Done& done);
    void on(const FtIn::Gone& gone);
    void on(const FtIn::Note& note);

    /// Asks the question that had to wait for browsing's.
    void release_question();
    void expire_question();
    void after_input();
    void forget();

private:
    struct Offer {
        std::string id;
        std::uint64_t count = 0;
        std::uint64_t size = 0;
    };

    /// The current transfer, or the last one.
    struct Transfer {
        std::string id;  ///< The phone's; of a send or a take it comes with the answer.
        bool recv = false;
        std::vector<FtFile> sends;
        std::vector<FtPick> picks;
        std::vector<FtItem> names;
        std::uint64_t total = 0;
        std::uint64_t count = 0;
        Timestamp started = 0;

        std::uint32_t rq = 0;
        std::optional<Json> pending;  ///< The question, while browsing has one open.
        std::optional<Where::Hotspot> join;

        Progress progress;
        bool cancelled = false;
        bool call_paused = false;
        std::optional<std::string> err;  ///< The word with which the phone ended it.
        std::uint64_t gone = 0;
        std::vector<std::string> saved;

        void list(std::vector<FtItem> items);
    };

    [[nodiscard]] bool busy() const;
    /// `id` names the transfer that is under way.
    [[nodiscard]] bool is_current(std::string_view id) const;
    void set_stage(FilesStage stage);
    void fail(std::string why);

    void ask(std::string_view kind);
    void give_up_question();

    [[nodiscard]] bool ends_offer_or_transfer(const std::string& id, const std::string& err);
    void on_late_answer(const Json& message);
    void on_file_answer(const Json& message, bool matched_by_number);
    void close_stray_session(std::string_view id);
    void start_run(Where where, const Json& message);

    Step& step_;
    FtLine& line_;
    Browse& browse_;
    std::string folder_;

    std::optional<Offer> offer_;  // waits for the user, whatever the stage
    Transfer transfer_;
    FilesStage stage_ = FilesStage::Idle;
    Timestamp since_ = 0;
    std::string failure_;
    std::string path_;
    bool can_send_ = false;  // as last reported
};

}  // namespace kavex::engine
