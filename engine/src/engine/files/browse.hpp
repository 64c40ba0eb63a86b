#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/files/ft_line.hpp"
#include "engine/files/phone_list.hpp"
#include "engine/files/where.hpp"
#include "engine/step.hpp"

namespace kavex::engine {

class Calls;
class Files;

/// Paging through the phone's photos, videos and files. Commands only say what the lists want;
/// `after_input` then asks for a session, or for pages once one is open.
class Browse {
public:
    Browse(Step& step, FtLine& line, const PhoneChannel& channel, const Bridge& bridge, const Calls& calls,
           Files& files)
        : step_(step), line_(line), channel_(channel), bridge_(bridge), calls_(calls), files_(files) {}

    [[nodiscard]] bool asking() const { return session_.state == State::Requested; }
    [[nodiscard]] bool awaits(std::uint64_t rq) const { return asking() && rq == session_.rq; }
    [[nodiscard]] bool is_session(std::string_view id) const { return open() && id == session_.id; }

    [[nodiscard]] Json view() const;
    /// `range` is a kind, a colon and the first index.
    [[nodiscard]] Json items(std::string_view range) const;

    // The user's commands.
    void show(std::string_view kind);
    void more(std::string_view kind);
    void again(std::string_view kind);
    void hide();
    /// A thumbnail is wanted, and no session serves it.
    void wake();
    void get(const Json& ids);

    // The phone's messages.
    void on_answer(const Json& message);
    void on_ended();
    void on_pause(std::string_view id);
    void on_resume(std::string_view id);
    void on_net(const Json& message);

    // The worker's events.
    void on(const FtIn::BrowseItems& page);
    void on(const FtIn::BrowseFailed& failed);
    void on(const FtIn::BrowseClosed& closed);

    void after_input();
    void tick();
    void forget();

private:
    enum class State { Closed, Requested, Open };

    struct Session {
        State state = State::Closed;
        std::string id;
        std::uint32_t rq = 0;
        Timestamp asked_at = 0;

        bool woken = false;
        Timestamp retry_after = 0;  ///< A wake does nothing before this.

        // The phone serves no files during a call.
        bool paused = false;
        bool call_seen = false;
        std::optional<Timestamp> resume_at;
        std::size_t waits = 0;  ///< In a row.
    };

    /// What the phone has said of its network and of our access, and our asking for more.
    struct Access {
        std::string wifi;
        std::map<std::string, std::string, std::less<>> words;  ///< By kind.
        Timestamp need_since = 0;
        Timestamp kept_at = 0;

        [[nodiscard]] std::optional<std::string> word_for(const PhoneList& list) const;
    };

    using Lists = std::array<PhoneList, 3>;
    static Lists empty_lists() { return {PhoneList{"photo"}, PhoneList{"video"}, PhoneList{"file"}}; }

    [[nodiscard]] bool open() const { return session_.state == State::Open; }
    [[nodiscard]] bool wanted() const;
    [[nodiscard]] PhoneList* list_of(std::string_view kind);
    [[nodiscard]] PhoneList* list_awaiting(std::uint32_t seq);

    void want_fresh(PhoneList& list);
    void ask_for_access(PhoneList& list);
    void on_denied(PhoneList& list);
    void on_wifi_word(const std::string& word);
    void on_access_words(const Json& words);
    void keep_asking_for_access();

    void ask_for_session();
    void ask_for_pages();
    void open_session(Where where, bool paused);
    void drop_session();
    void close_session();
    void on_session_broken();
    void fail(const std::string& why);
    void back_off();
    void go_on();

    Step& step_;
    FtLine& line_;
    const PhoneChannel& channel_;
    const Bridge& bridge_;
    const Calls& calls_;
    Files& files_;

    Lists lists_ = empty_lists();
    PhoneList* shown_ = nullptr;
    Timestamp left_at_ = 0;
    Session session_;
    Access access_;
    std::uint32_t list_seq_ = 0;
};

}  // namespace kavex::engine
