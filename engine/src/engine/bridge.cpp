/*
 * Keeps what the phone last reported and tidies it on arrival. on_device() replaces the whole
 * report, drops unusable signal readings and copies a new country code into the saved stores,
 * while on_peers() replaces the device list. Only the country code goes to the stores; the rest
 * lasts until the next message or forget().
 */
#include "engine/bridge.hpp"

#include <algorithm>

namespace kavex::engine {
namespace {

constexpr unsigned max_signal_bars = 4;

Json without_bad_signals(const Json& sims) {
    Json cleaned = Json::array();
    for (Json sim : sims.items()) {
        const auto bars = sim["sig"].as_int<unsigned>();
        // Only the reading goes, the SIM stays in the list: 4 bars are kept, 5 are erased.
        if (!bars || *bars > max_signal_bars) sim.erase("sig");
        cleaned.push(std::move(sim));
    }
    return cleaned;
}

/// Phones send the code as a text, as a text in quotes, or as a number. Empty when there is none.
std::string country_code(const Json& reported) {
    std::string code = reported.is_text() ? reported.text() : reported.dump();
    code.erase(0, code.find_first_not_of('"'));
    // For a text of nothing but quotes the search gives npos, and npos + 1 wraps to 0, which
    // leaves an empty code.
    code.erase(code.find_last_not_of('"') + 1);
    return code == "null" ? "" : code;
}

}  // namespace

bool Bridge::is_off(std::string_view feature) const {
    return std::ranges::any_of(device_["off"].items(),
                               [&](const Json& off) { return off.text() == feature; });
}

void Bridge::on_device(const Json& message) {
    device_ = message;
    if (message["sims"].is_array()) device_.set("sims", without_bad_signals(message["sims"]));

    std::string code = country_code(message["cc"]);
    // A report without a code keeps the last known one, and an unchanged code causes no save.
    if (code.empty() || code == cc()) return;
    step_.stores().cc = std::move(code);
    step_.mark_dirty();
}

void Bridge::on_peers(const Json& message) {
    peers_ = message.contains("list") ? message["list"] : Json::array();
    step_.changed(View::Link);
}

void Bridge::forget() {
    device_ = nullptr;
    peers_ = Json::array();
}

}  // namespace kavex::engine
