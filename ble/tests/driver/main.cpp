// ble-driver: the Bluetooth link on BlueZ, behind JSON lines.

#include "kavex_base/log.hpp"
#include "kavex_base/overloaded.hpp"
#include "kavex_ble/ble.hpp"
#include "kavex_bluez/central.hpp"

#include "support/driver.hpp"

namespace kavex::ble {
namespace {

Json to_json(const Event& event) {
    return match(
        event, [](Connected link) -> Json { return {{"ev", "connected"}, {"value_size", link.value_size}}; },
        [](Disconnected) -> Json { return {{"ev", "disconnected"}}; },
        [](const Control& control) -> Json { return {{"ev", "control"}, {"text", text_of(control.frame)}}; },
        [](const Audio& audio) -> Json { return {{"ev", "audio"}, {"text", text_of(audio.packet)}}; },
        [](Ready) -> Json { return {{"ev", "ready"}}; },
        [](const Unavailable& state) -> Json { return {{"ev", "unavailable"}, {"why", state.why}}; });
}

// Carries out one command; a name that matches none of these does nothing. The text is converted
// for every command, though only the two writes use it.
void obey(Ble& link, const Json& command) {
    const std::string& name = command["cmd"].text();
    const Bytes value = to_bytes(bytes_of(command["text"].text()));
    // The key is decoded even when pairing, so a scan command has to bring 32 bytes of valid hex
    // either way.
    if (name == "scan")
        link.scan(to_array<32>(unhex(command["key"].text()).value()), command["pairing"] == true);
    if (name == "control") link.write_control(value);
    if (name == "audio") link.write_audio(value);
    if (name == "disconnect") link.disconnect();
    if (name == "stop") link.stop();
    // Answered right here, not through the link's queue: it shows that earlier commands were
    // posted, not that they were carried out.
    if (name == "echo") driver::emit({{"ev", "echo"}});
}

}  // namespace
}  // namespace kavex::ble

int main() {
    using namespace kavex;
    start_logging();
    // Runs on the link's thread, while echoes come from the command loop, so the two may appear in
    // either order.
    ble::Ble link{[](const ble::Event& event) { driver::emit(ble::to_json(event)); },
                  platform::bluez_central()};
    driver::for_each_command([&](const Json& command) { ble::obey(link, command); });
}
