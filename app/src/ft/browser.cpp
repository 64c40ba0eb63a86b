/*
 * Fetches listings and small pictures from the phone over a few reusable channels. Each request
 * waits for a turn, tries an idle channel, and connects a new one if there is none or the old one
 * turns out broken. A channel goes back to the idle ones unless its exchange broke. The phone's
 * address is searched for once and shared until a connection to it fails.
 */
#include "browser.hpp"

#include "reach.hpp"

namespace kavex::app::ft {
namespace {

constexpr std::size_t most_requests = 3;
constexpr Duration reach_limit = 5s;
constexpr Duration answer_limit = 15s;
/// Older channels are likely to have been closed by the phone.
constexpr Duration longest_idle = 20s;

constexpr int thumb_pixels = 240;
constexpr std::uint64_t largest_thumb = 2_MiB;

// Missing numbers become 0 and a missing name becomes "file", but a missing duration stays absent.
engine::FtEntry entry_from(const Json& item) {
    const auto number = [&](std::string_view key) { return item[key].as_int<std::uint64_t>(); };
    return {
        .id = item["id"].text(),
        .name = item["name"].as_text().value_or("file"),
        .size = number("size").value_or(0),
        .ts = number("ts").value_or(0),
        .added = number("added").value_or(0),
        .dur = number("dur"),
    };
}

Outcome<Bytes> fetch_thumb(Chan& chan, const std::string& id) {
    const auto reply = chan.ask({{"op", "thumb"}, {"id", id}, {"px", thumb_pixels}});
    if (!reply) return Failure{reply.error()};
    const auto size = (*reply)["size"].as_int<std::uint64_t>().value_or(0);
    // Checked before memory is reserved, since the number comes from the other side. The limit is
    // 2,097,152 bytes; one more is refused. A missing size counts as 0 and gives an empty picture
    // without reading another frame.
    if (size > largest_thumb) return broken("small picture too large");

    Bytes picture;
    picture.reserve(size);
    while (picture.size() < size) {
        const auto frame = chan.recv();
        if (!frame) return Failure{frame.error()};
        // An empty frame would not bring the loop closer to its end, so it counts as a cut.
        if (frame->kind != data_frame || frame->payload.empty()) return broken("small picture cut");
        append(picture, frame->payload);
    }
    return picture;
}

// Tells a channel that can't be used again from a request that merely failed. After a complete
// reply that refuses the request, the next one can use the same channel.
bool broke(const auto& outcome) {
    return !outcome && outcome.error().kind == Stop::Kind::Broken;
}

}  // namespace

Browser::Browser(engine::FtServer server, std::stop_token quitting)
    : server_(std::move(server)), quitting_(std::move(quitting)) {}

template <typename Exchange>
std::invoke_result_t<Exchange, Chan&> Browser::request(const Exchange& exchange) {
    using Result = std::invoke_result_t<Exchange, Chan&>;
    // Owns the channel during the exchange: a broken one is closed on return, any other is given
    // back.
    const auto run_on = [&](Chan chan) {
        Result result = exchange(chan);
        if (!broke(result)) give_back(std::move(chan));
        return result;
    };
    // The exchange may run twice, first on an idle channel and then on a new one, so it must be
    // repeatable. A break on the new channel is final.
    const auto run = [&]() -> Result {
        if (auto kept = take_idle()) {
            // The phone may have closed it meanwhile, which says nothing about a new one.
            if (Result result = run_on(std::move(*kept)); !broke(result)) return result;
        }
        auto fresh = connect();
        if (!fresh) return Failure{fresh.error()};
        return run_on(std::move(*fresh));
    };
    wait_for_turn();
    Result result = run();
    end_turn();
    return result;
}

Outcome<engine::FtIn::BrowseItems> Browser::list(const engine::FtCmd::BrowseList& command) {
    const Json question{
        {"op", "list"}, {"kind", command.kind}, {"before", command.before}, {"n", command.limit}};
    const auto reply = request([&](Chan& chan) { return chan.ask(question); });
    if (!reply) return Failure{reply.error()};

    engine::FtIn::BrowseItems page{
        .seq = command.seq, .more = (*reply)["more"] == true, .partial = (*reply)["partial"] == true};
    for (const Json& item : (*reply)["items"].items()) {
        if (item["id"].is_text()) page.entries.push_back(entry_from(item));
    }
    return page;
}

Outcome<Bytes> Browser::thumb(const std::string& id) {
    return request([&](Chan& chan) { return fetch_thumb(chan, id); });
}

void Browser::end() {
    // Requested before the list is cleared. `give_back` checks it under the lock, so a channel
    // that comes back later is dropped instead of staying in a finished session.
    ended_.request_stop();
    const std::lock_guard lock{mutex_};
    idle_.clear();
}

Browser::Clock::duration Browser::quiet_time() const {
    const std::lock_guard lock{mutex_};
    return busy_ > 0 ? Clock::duration::zero() : Clock::now() - last_request_;
}

void Browser::wait_for_turn() {
    std::unique_lock lock{mutex_};
    turn_over_.wait(lock, ended(), [this] { return busy_ < most_requests; });
    // Counted even when the end of the session cut the wait short, because `request` calls
    // `end_turn` either way. The count may then pass three, but such requests get no channel.
    ++busy_;
}

void Browser::end_turn() {
    const std::lock_guard lock{mutex_};
    --busy_;
    last_request_ = Clock::now();
    turn_over_.notify_one();
}

std::optional<Chan> Browser::take_idle() {
    const std::lock_guard lock{mutex_};
    std::erase_if(idle_, [](const IdleChan& idle) { return Clock::now() - idle.since >= longest_idle; });
    if (idle_.empty() || ended_.stop_requested()) return std::nullopt;
    // The newest is taken, as it is the least likely to have been closed by the phone.
    Chan chan = std::move(idle_.back().chan);
    idle_.pop_back();
    return chan;
}

void Browser::give_back(Chan chan) {
    const std::lock_guard lock{mutex_};
    if (!ended_.stop_requested()) idle_.push_back({std::move(chan), Clock::now()});
}

Outcome<Chan> Browser::connect() {
    if (ended_.stop_requested()) return stopped();
    const auto host = find_host();
    if (!host) return Failure{host.error()};
    // Takes the token for quitting, not the one for the session's end, so a request that has come
    // this far may finish after `end`.
    auto chan = Chan::open(server_, *host, Chan::usual_limit, quitting_);
    if (chan) {
        chan->set_read_timeout(answer_limit);
    } else {
        const std::lock_guard lock{host_mutex_};
        // The phone may have moved to another address, so the next request searches again.
        host_.reset();
    }
    return chan;
}

Outcome<std::string> Browser::find_host() {
    const std::lock_guard lock{host_mutex_};
    if (host_) return *host_;
    auto found = reach(server_, reach_limit, ended());
    if (found) host_ = *found;
    return found;
}

}  // namespace kavex::app::ft
