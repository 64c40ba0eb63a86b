/*
 * Looks for an offered address that answers, stays with it and judges the sound that arrives from
 * there. `on_time` drives it: without a current address it greets all targets in short intervals,
 * and with one it only keeps that alive and closes a quality window now and then. `on_datagram`
 * feeds it, and the first reply from a known host makes the sender current. Too long a silence
 * leads back to the search, while a mere check ends with the first reply or with its time limit.
 */
#include "wifi/path_keeper.hpp"

#include <algorithm>

#include <fmt/core.h>

namespace kavex::app {

namespace {

using engine::WifiIn;

constexpr Duration answer_limit = 15s;
constexpr Duration check_answer_limit = 20s;
constexpr Duration search_interval = 250ms;
constexpr Duration keep_alive_interval = 1s;
constexpr Duration quiet_limit = 5s;
constexpr Duration window_length = 5s;

bool is_good(const core::wifi::PathMeter::Window& window) {
    constexpr std::uint64_t min_packets = 20;
    constexpr std::uint64_t max_lost_percent = 3;
    constexpr std::int64_t max_gap_ms = 400;
    constexpr std::uint32_t max_late_ms = 120;
    const std::uint64_t got = window.received;
    const std::uint64_t lost = window.lost;
    // The share of lost packets is compared without a division: 97 received and 3 lost give 300 <=
    // 300 and pass, 96 and 4 give 400 <= 300 and fail.
    return got >= min_packets && lost * 100 <= (got + lost) * max_lost_percent &&
           window.longest_gap_ms <= max_gap_ms && window.late_p95_ms <= max_late_ms;
}

}  // namespace

std::vector<PathKeeper::Target> PathKeeper::targets_of(const engine::WifiCmd::Start& offer) {
    std::vector<Target> targets;
    for (std::size_t i = 0; i < offer.addrs.size(); ++i) {
        // The list of hotspot flags may be shorter than the addresses; those without a flag count
        // as no hotspot. Addresses that don't parse as IPv4 are left out.
        const bool hotspot = i < offer.hotspot.size() && offer.hotspot[i];
        if (const auto host = Ipv4::parse(offer.addrs[i])) targets.push_back({{*host, offer.port}, hotspot});
    }
    return targets;
}

PathKeeper::PathKeeper(const engine::WifiCmd::Start& offer, Send send, Report report)
    : targets_(targets_of(offer)),
      token_(offer.key),
      check_(offer.check),
      send_(std::move(send)),
      report_(std::move(report)) {}

void PathKeeper::on_time(Duration now) {
    if (ended_) return;
    // `now` is compared with the limit directly, so it has to count from the start of the attempt.
    // `answered_` stays set after a silence, so a later search isn't ended by this limit.
    if (!answered_ && now > (check_ ? check_answer_limit : answer_limit)) return give_up();
    // Comes before the other steps: going quiet clears the current address and the last hello, so
    // no window is closed and the search greets all targets in this same call.
    if (current_ && now - last_heard_ > quiet_limit) go_quiet();
    if (current_ && now >= next_window_) close_window(now);
    if (!last_hello_ || now - *last_hello_ >= (current_ ? keep_alive_interval : search_interval)) greet(now);
}

void PathKeeper::on_datagram(ByteView datagram, SocketAddress sender, Duration now) {
    const auto parsed = core::wifi::parse(datagram, token_);
    if (!parsed || ended_) return;
    if (std::holds_alternative<core::wifi::Reply>(*parsed)) on_reply(sender, now);
    const auto* audio = std::get_if<core::wifi::Audio>(&*parsed);
    // Sound counts only from the current address, port included.
    if (audio && sender == current_) on_audio(audio->payload, now);
}

void PathKeeper::give_up() {
    report_(WifiIn::Note{
        fmt::format("no answer on {} address(es) after {} hello(s)", targets_.size(), hello_rounds_)});
    if (check_) report_(WifiIn::CheckDone{false});
    ended_ = true;
}

void PathKeeper::greet(Duration now) {
    last_hello_ = now;
    // The hello carries the latest verdict on the quality, or none before the first window has
    // closed.
    const Bytes hello = core::wifi::hello(token_, good_);
    if (current_) return send_(hello, *current_);
    for (const Target& target : targets_) send_(hello, target.address);
    // Counts rounds of the search, not single datagrams. Keep-alives return above and aren't
    // counted.
    ++hello_rounds_;
}

void PathKeeper::on_reply(SocketAddress sender, Duration now) {
    if (current_) {
        // While one address is current, replies from others change nothing, so the path doesn't
        // jump between them.
        if (sender == current_) last_heard_ = now;
        return;
    }
    // The port may differ from the offered one.
    const auto target =
        std::ranges::find(targets_, sender.host, [](const Target& t) { return t.address.host; });
    if (target == targets_.end()) return;

    // Takes the sender and not the target's address, so hellos go to the port that really
    // answered.
    current_ = sender;
    answered_ = true;
    last_heard_ = now;
    next_window_ = now + window_length;
    report_(WifiIn::Answered{target->hotspot});
    if (check_) report_(WifiIn::CheckDone{true});
    ended_ = check_;
}

void PathKeeper::on_audio(ByteView packet, Duration now) {
    // A packet without a readable counter is left out of the quality but still passed on, and
    // still counts as a sign of life.
    if (const auto counter = core::wifi::counter(packet)) meter_.on_packet(*counter, now.count());
    report_(WifiIn::Audio{to_bytes(packet)});
    last_heard_ = now;
}

void PathKeeper::go_quiet() {
    // A fresh meter keeps the silence, and counters from before it, out of the next verdict.
    meter_.reset();
    current_.reset();
    good_.reset();
    last_hello_.reset();
    report_(WifiIn::Quiet{});
}

void PathKeeper::close_window(Duration now) {
    next_window_ = now + window_length;
    const auto window = meter_.window(now.count());
    // Without a window the verdict is "not good" rather than none, and no note is sent.
    good_ = window && is_good(*window);
    if (!window) return;
    report_(WifiIn::Note{fmt::format("quality: got={} lost={} late95={}ms gap={}ms -> {}", window->received,
                                     window->lost, window->late_p95_ms, window->longest_gap_ms,
                                     *good_ ? "good" : "not good")});
}

}  // namespace kavex::app
