/*
 * Joins the phone's frames into messages and runs the handshake that makes the channel secure.
 * Until a session is open, finished messages are handled as unproven; after that their envelopes
 * are opened with the channel's session. A hello stays in hello_ from start_hello() until
 * on_hello_ok() uses it up to open the session, and a restart drops both and begins again. The
 * keep-alive measures silence from the times that arriving frames and sound refresh, so it has to
 * be called again and again to notice a dead link.
 */
#include "engine/link/session.hpp"

#include <utility>

#include "kavex_base/text.hpp"

namespace kavex::engine {
namespace {

constexpr auto hello_patience = 3s;
constexpr auto pong_wait = 10s;

// In characters.
constexpr std::size_t max_refusal_length = 20;
constexpr std::size_t max_name_length = 60;
constexpr std::size_t max_model_length = 40;

// A ping needs both: nothing received for longer than silence, and the last ping longer ago than
// interval.
struct PingTimes {
    Duration silence;
    Duration interval;
};

constexpr PingTimes lan_pings{.silence = 25s, .interval = 25s};
constexpr PingTimes other_pings{.silence = 60s, .interval = 30s};

}  // namespace

// Any frame counts as a sign of life, even one that does not parse, because the times are set
// before the parsing.
core::Reassembler::Unproven Session::receive(ByteView frame) {
    last_rx_at_ = step_.now();
    ping_pending_ = false;
    rx_bytes_ += frame.size();

    auto json = Json::parse(text_of(frame));
    if (!json) return {};
    if (channel_.secure()) return {.message = reassembler_.accept(std::move(*json))};

    auto result = reassembler_.accept_unproven(std::move(*json));
    if (result.overflow) step_.note("link: too many unfinished messages before it was secure, closing");
    return result;
}

std::optional<Json> Session::open_control(const Json& envelope) {
    if (!channel_.secure()) return std::nullopt;
    auto message = channel_.session().open_control(envelope);
    if (!message) step_.note("link: a message was dropped ({})", channel_.session().last_error());
    return message;
}

// Content that was deflated is inflated before it is parsed. A failure at any stage gives nothing,
// and unlike open_control() it leaves no note.
std::optional<Json> Session::open_bulk(const Json& envelope) {
    if (!channel_.secure()) return std::nullopt;
    auto bulk = channel_.session().open_bulk(envelope);
    if (!bulk) return std::nullopt;
    const std::optional<Bytes> text =
        bulk->deflated ? core::inflate(bulk->content) : std::move(bulk->content);
    return text ? Json::parse(text_of(*text)) : std::nullopt;
}

void Session::start_hello() {
    // The link may have been up for long: in an earlier session, or while the user made a choice.
    link_.await_session();
    // A second call 2 s after a hello sends nothing; at 3 s or later a new hello takes the old
    // one's place, and only the new one can then be finished.
    if (hello_ && step_.since(hello_sent_at_) < hello_patience) return;

    hello_.emplace();
    hello_sent_at_ = step_.now();
    const auto phone = phone_key(step_.saved());
    channel_.send_plain(phone ? hello_->message_for(identity_.key, *phone) : hello_->message());
}

void Session::on_hello_ok(const Json& message) {
    // Taken out before anything is checked, so one hello opens at most one session: a repeated
    // confirmation finds none and is ignored.
    const auto hello = std::exchange(hello_, std::nullopt);
    const auto phone = phone_key(step_.saved());
    if (!hello || !phone) return;

    auto session = hello->finish(identity_.key, *phone, message);
    if (!session) {
        step_.note("link: the bridge's confirmation did not verify, closing");
        link_.disconnect_link();
        return;
    }
    // The session must be open before the hub hears of it, since the first words that it sends in
    // response go through this session.
    channel_.open_session(std::move(*session));
    if (channel_.over_lan()) lan_.on_proven();
    rx_bytes_ = 0;
    step_.note("link: secure{}", channel_.over_lan() ? " (lan)" : "");
    hub_.session_opened();
}

void Session::on_hello_err(const Json& message) {
    // The text comes from the other end before anything is proven, so it is cut to 20 characters
    // before it reaches the notes and the LAN search.
    const std::string_view reason = first_chars(message["err"].text(), max_refusal_length);
    step_.note("link: the bridge refused our hello ({})", reason);
    if (channel_.over_lan()) lan_.lan_failed(reason);
    link_.disconnect_link();
}

void Session::on_restart() {
    step_.note("link: the bridge restarted its link, starting again");
    channel_.close_session();
    // Has to come before start_hello(), which would send nothing if the dropped hello were less
    // than 3 s old.
    reset();
    start_hello();
    step_.changed(View::Link);
}

// Each key stands for something that we can do, and the phone holds back what we don't name.
void Session::send_ready() {
    Json ready{{"t", "ready"}, {"z", 1},  {"ha", 1}, {"ln", 1}, {"cw", 2},
               {"aq", 1},      {"mp", 1}, {"ce", 1}, {"so", 1}};
    if (!channel_.over_relay()) {
        ready.set("wv", 2);
        for (const char* nearby_only : {"fc", "lgr", "ft", "ftn", "cs", "sh"}) ready.set(nearby_only, 1);
    }
    if (channel_.over_lan()) {
        ready.set("lan", 1);
        // Port 0 means that there is none to call back, so the key is left out.
        if (const auto port = lan_.connection().callback_port; port != 0) ready.set("cb", port);
    }
    channel_.send(ready);
}

void Session::send_device() {
    const Config& config = identity_.config;
    channel_.send({
        {"t", "device"},
        {"name", first_chars(config.name, max_name_length)},
        {"model", first_chars(config.model, max_model_length)},
        {"os", config.os},
        {"app", config.app},
        {"hw", config.model},
        {"kind", identity_.peer_kind()},
    });
}

void Session::on_ping(const Json& message) {
    channel_.send({{"t", "pong"}, {"ts", message["ts"]}});
}

void Session::keep_alive() {
    if (!channel_.secure()) return;
    // On the LAN, a phone last heard at 0 s is pinged on the first call after 25 s. If no frame
    // follows, the first call more than 10 s after that ping closes the link. Any frame clears the
    // flag, not just a pong.
    if (ping_pending_) {
        if (step_.since(last_ping_at_) <= pong_wait) return;
        step_.note("link: no answer to a ping, closing");
        ping_pending_ = false;
        link_.disconnect_link();
        return;
    }

    const PingTimes times = channel_.over_lan() ? lan_pings : other_pings;
    if (step_.since(last_rx_at_) <= times.silence || step_.since(last_ping_at_) <= times.interval) return;
    last_ping_at_ = step_.now();
    ping_pending_ = true;
    channel_.send({{"t", "ping"}, {"ts", step_.now()}});
}

// Leaves the channel's own session alone, which is why on_restart() closes that separately.
void Session::reset() {
    reassembler_ = {};
    hello_.reset();
    ping_pending_ = false;
}

}  // namespace kavex::engine
