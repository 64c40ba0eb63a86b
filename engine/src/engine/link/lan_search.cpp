#include "engine/link/lan_search.hpp"

#include <algorithm>
#include <array>
#include <span>

namespace kavex::engine {
namespace {

// The rest after the first, second, ... failure in a row; the last one repeats.
constexpr std::array rests_after_failure{0s, 1s, 3s, 8s, 20s, 30s};
constexpr std::array rests_after_refusal{15s, 30s, 60s};

std::chrono::seconds rest_for(std::span<const std::chrono::seconds> rests, std::size_t failures) {
    return rests[std::min(failures, rests.size()) - 1];
}

/// The address that worked last time while the phone still has it, else its first.
std::optional<std::string> likeliest_host(const core::BridgeNet& net, const std::optional<SavedPlace>& last) {
    if (last && core::is_private_ipv4(last->host) &&
        (net.ips.empty() || std::ranges::find(net.ips, last->host) != net.ips.end())) {
        return last->host;
    }
    if (net.ips.empty()) return std::nullopt;
    return net.ips.front();
}

}  // namespace

std::optional<core::Place> LanSearch::place() const {
    if (connection_.port == 0 || !core::is_private_ipv4(connection_.host)) return std::nullopt;
    return core::Place{connection_.host, connection_.port};
}

bool LanSearch::wake() {
    if (!step_.reached(next_search_at_)) return false;
    next_search_at_.reset();
    return true;
}

void LanSearch::search(const std::optional<core::Key>& adv_key) {
    if (resting()) {
        step_.emit(LanCmd::Stop{});
    } else if (adv_key) {
        next_search_at_.reset();
        const Saved& saved = step_.saved();
        step_.emit(LanCmd::Search{.key = *adv_key,
                                  .last = saved.lan_last,
                                  .net = saved.lan_net.transform(core::BridgeNet::from_msg)});
    }
}

void LanSearch::on_connected(const LanIn::Connected& connection) {
    connection_ = connection;
    unproven_ = false;
    diag_.reset();
}

void LanSearch::on_not_found(const LanIn::NotFound& result) {
    step_.note("{}", result.note);
    diag_ = result.diag;
    refused_.reset();
    step_.changed(View::Link);
}

void LanSearch::on_lan_net(const Json& message) {
    const auto net = core::BridgeNet::from_msg(message);
    Saved& saved = step_.saved();
    if (const auto host = likeliest_host(net, saved.lan_last); host && net.port != 0) {
        saved.lan_last = core::Place{*host, net.port};
    }
    saved.lan_net = net.to_json();
    step_.mark_dirty();
    step_.changed(View::Link);
}

void LanSearch::on_proven() {
    step_.emit(LanCmd::SetVerified{true});
    start_afresh();
    if (const auto proven = place()) {
        step_.saved().lan_last = *proven;
        step_.mark_dirty();
    }
}

void LanSearch::fail_if_unproven() {
    if (unproven_) lan_failed("");
}

void LanSearch::lan_failed(std::string_view reason) {
    unproven_ = false;
    failures_ = saturating_add(failures_, 1);

    const bool refusal = reason == "off" || reason == "unknown" || reason == "multi_off";
    if (refusal) refused_ = reason;
    const auto rest =
        refusal ? rest_for(rests_after_refusal, failures_) : rest_for(rests_after_failure, failures_);
    rest_until(step_.in(rest));
    if (rest > 0s) step_.note("lan: link {} not secure, searching again in {} s", failures_, rest.count());
    step_.changed(View::Link);
}

void LanSearch::start_afresh() {
    unproven_ = false;
    failures_ = 0;
    next_search_at_.reset();
    refused_.reset();
}

}  // namespace kavex::engine
