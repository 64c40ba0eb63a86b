// lan-driver [SILENCE_MS]: the local-network link behind JSON lines. The argument shortens the silence that
// a verified connection may keep.

#include "kavex_base/log.hpp"
#include "kavex_base/overloaded.hpp"
#include "kavex_base/text.hpp"
#include "kavex_lan/lan.hpp"
#include "kavex_network/snapshot.hpp"

#include "support/driver.hpp"

namespace kavex::lan {
namespace {

std::optional<core::Place> place_from(const Json& pair) {
    if (pair.is_null()) return std::nullopt;
    return core::Place{pair.at(0).text(), pair.at(1).as_int<std::uint16_t>().value()};
}

std::vector<core::Place> places_from(const Json& pairs) {
    std::vector<core::Place> places;
    for (const Json& pair : pairs.items()) places.push_back(*place_from(pair));
    return places;
}

Json to_json(const Event& event) {
    return match(
        event,
        [](const Connected& connected) -> Json {
            return {{"ev", "connected"},
                    {"host", connected.host},
                    {"via", connected.via},
                    {"port", connected.port},
                    {"callback_port", connected.callback_port},
                    {"hotspot", connected.hotspot}};
        },
        [](const Closed& closed) -> Json { return {{"ev", "closed"}, {"reason", closed.reason}}; },
        [](const Frame& frame) -> Json { return {{"ev", "frame"}, {"text", text_of(frame.bytes)}}; },
        [](const NotFound& missed) -> Json {
            return {{"ev", "not_found"}, {"note", missed.note}, {"diag", missed.diag.to_json()}};
        },
        [](const Note& note) -> Json { return {{"ev", "note"}, {"text", note.text}}; });
}

Json to_json(const Snapshot& snapshot) {
    Json broadcasts = Json::array();
    for (const Ipv4 address : snapshot.broadcasts) broadcasts.push(address.text());
    return {{"ev", "snapshot"},
            {"subnets", snapshot.subnets},
            {"gateways", snapshot.gateways},
            {"broadcasts", broadcasts},
            {"ssid", snapshot.ssid}};
}

class Driver {
public:
    explicit Driver(SilenceLimits silence)
        : lan_([this](const Event& event) { on_event(event); }, platform::network_snapshot, silence) {}

    void obey(const Json& command) {
        const std::string& name = command["cmd"].text();
        if (name == "search") search(command);
        if (name == "pair") pair(command);
        if (name == "pair_code") {
            lan_.pair_code(places_from(command["skip"]), places_from(command["behind"]),
                           place_from(command["last"]));
        }
        if (name == "write") lan_.write(to_bytes(bytes_of(command["text"].text())));
        if (name == "verify") lan_.set_verified(true);
        if (name == "disconnect") lan_.disconnect();
        if (name == "stop") lan_.stop();
        if (name == "hold") hold(command["on"] == true);
        if (name == "snapshot") {
            const bool programs = command["programs"] == true;
            driver::emit(to_json(programs ? snapshot_from_programs() : platform::network_snapshot()));
        }
    }

private:
    void search(const Json& command) {
        std::optional<core::BridgeNet> net;
        if (command.contains("net")) net = core::BridgeNet::from_msg(command["net"]);
        lan_.search(slice<32>(unhex(command["key"].text()).value()), place_from(command["last"]), net);
    }

    void pair(const Json& command) {
        std::vector<std::string> addrs;
        for (const Json& address : command["addrs"].items()) addrs.push_back(address.text());
        lan_.pair(addrs, command["port"].as_int<std::uint16_t>().value_or(0));
    }

    /// While holding, the driver acts as a receiver that has not got round to its frames.
    void hold(bool on) {
        const std::lock_guard lock{mutex_};
        holding_ = on;
        receipts_.clear();
    }

    void on_event(const Event& event) {
        driver::emit(to_json(event));
        const std::lock_guard lock{mutex_};
        if (const auto* frame = std::get_if<Frame>(&event); frame && holding_)
            receipts_.push_back(frame->receipt);
    }

    std::mutex mutex_;
    bool holding_ = false;
    std::vector<std::shared_ptr<void>> receipts_;
    Lan lan_;
};

}  // namespace
}  // namespace kavex::lan

int main(int argc, char** argv) {
    using namespace kavex;
    start_logging();
    lan::SilenceLimits silence;
    if (argc > 1) silence.verified = Duration{parse_number<int>(argv[1]).value()};
    lan::Driver link{silence};
    driver::for_each_command([&](const Json& command) { link.obey(command); });
}
