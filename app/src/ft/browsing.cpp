/*
 * Holds the current browse session and serves listings and thumbnails from it. Each listing runs
 * on a thread of its own and answers by event, while `thumb` blocks its caller, looks in the cache
 * and, if need be, wakes the engine and waits for a session. Each opened session has a watcher
 * that reports when it has gone quiet. A session that breaks under a thumbnail is dropped and
 * reported, so that a new one can take its place.
 */
#include "browsing.hpp"

#include <algorithm>

#include "kavex_base/text.hpp"

namespace kavex::app::ft {
namespace {

using engine::FtIn;

constexpr Duration session_wait = 12s;
constexpr int thumb_tries = 2;

/// An image, a video or a document, and its number: "i:123".
bool is_item_id(std::string_view id) {
    constexpr std::size_t most_digits = 19;
    if (!id.starts_with("i:") && !id.starts_with("v:") && !id.starts_with("d:")) return false;
    const std::string_view digits = id.substr(2);
    // "v:42" passes; "i:", "i:4a" and a number of 20 digits do not.
    return !digits.empty() && digits.size() <= most_digits && std::ranges::all_of(digits, is_ascii_digit);
}

std::string word(const Stop& cause) {
    return cause.kind == Stop::Kind::Stopped ? "over" : cause.text;
}

}  // namespace

Browsing::Browsing(FtSink events, Duration quiet_limit)
    : events_(std::move(events)), quiet_limit_(quiet_limit) {}

Browsing::~Browsing() {
    // Lets the threads come to an end. `threads_` is the last member and so the first destroyed,
    // while the members that the thread bodies use still exist.
    shut_down();
}

void Browsing::shut_down() {
    replace(nullptr);
    quitting_.request_stop();
}

void Browsing::open(engine::FtServer server) {
    const auto session = std::make_shared<Browser>(std::move(server), quitting_.get_token());
    replace(session);
    // The thread shares ownership of the session, so the reference given to `watch` holds even
    // after the session is replaced.
    if (!threads_.start("kavex-browse", [this, session](const std::stop_token&) { watch(*session); })) {
        close_if_current(session, "could not start");
    }
}

void Browsing::list(engine::FtCmd::BrowseList command) {
    // Copied first, because the command moves into the body and the failure below still needs its
    // number.
    const std::uint32_t seq = command.seq;
    // The session is chosen now, not when the thread gets to run. Without one the listing fails
    // with "over".
    auto body = [this, session = current(), command = std::move(command)](const std::stop_token&) {
        auto page = session ? session->list(command) : stopped();
        if (!page) return events_(FtIn::BrowseFailed{.why = word(page.error()), .seq = command.seq});
        events_(std::move(*page));
    };
    if (!threads_.start("kavex-list", std::move(body))) {
        events_(FtIn::BrowseFailed{.why = "could not start", .seq = seq});
    }
}

void Browsing::stop(bool clear_cache) {
    replace(nullptr);
    if (clear_cache) cache_.clear();
}

Browsing::Session Browsing::current() const {
    const std::lock_guard lock{mutex_};
    return current_;
}

void Browsing::replace(Session session) {
    const std::lock_guard lock{mutex_};
    // The old session is ended while the lock is held, so this mutex is taken before the session's
    // own, never the other way round.
    if (current_) current_->end();
    current_ = std::move(session);
    opened_.notify_all();
}

// Only reports: whether a quiet session ends is for the engine to say.
void Browsing::watch(const Browser& session) const {
    // Sleeps only for what is left: with a limit of 60 s and a last request 20 s ago, 40 s. The
    // time is then checked again, since a request may have come meanwhile. After one report the
    // watcher is done.
    while (sleep_for(session.ended(), quiet_limit_ - session.quiet_time())) {
        if (session.quiet_time() < quiet_limit_) continue;
        return events_(FtIn::BrowseClosed{.key = session.id(), .why = "quiet for a minute"});
    }
}

std::optional<Bytes> Browsing::thumb(const std::string& id, const std::function<void()>& wake) {
    if (!is_item_id(id)) return std::nullopt;
    // Read before the fetch and handed to `store` with the picture, so it dates from before any
    // clearing that happens meanwhile.
    const std::uint64_t epoch = cache_.epoch();
    if (auto cached = cache_.find(id)) return cached;

    // One deadline covers the waits of both tries, not 12 s for each.
    const auto deadline = Browser::Clock::now() + session_wait;
    Session session;
    for (int tries = 0; tries < thumb_tries; ++tries) {
        session = await_session(session, deadline, wake);
        if (!session) break;
        auto picture = session->thumb(id);
        if (picture) {
            cache_.store(id, *picture, epoch);
            return std::move(*picture);
        }
        // A refusal by the phone is final. A broken session is closed here, and a stopped one has
        // been ended already; in both cases the next try wants a different session.
        if (picture.error().kind == Stop::Kind::Phone) break;
        if (picture.error().kind == Stop::Kind::Broken) close_if_current(session, picture.error().text);
    }
    return std::nullopt;
}

Browsing::Session Browsing::await_session(const Session& failed, Browser::Clock::time_point deadline,
                                          const std::function<void()>& wake) {
    if (quitting_.stop_requested()) return nullptr;
    if (Session session = current(); session && session != failed) return session;
    // Called without the lock. A session that opens before the lock is taken is not missed,
    // because the condition is checked before waiting.
    wake();
    std::unique_lock lock{mutex_};
    const auto usable = [&] { return current_ && current_ != failed; };
    return opened_.wait_until(lock, quitting_.get_token(), deadline, usable) ? current_ : nullptr;
}

void Browsing::close_if_current(const Session& session, const std::string& why) {
    // Reported under the lock, so that the engine hears of it before another request's "browse_wake".
    const std::lock_guard lock{mutex_};
    // When several requests fail on the same session, the first closes it. The others find it gone
    // and neither report it again nor end its successor.
    if (current_ != session) return;
    std::exchange(current_, nullptr)->end();
    events_(FtIn::BrowseClosed{.key = session->id(), .why = why});
}

}  // namespace kavex::app::ft
