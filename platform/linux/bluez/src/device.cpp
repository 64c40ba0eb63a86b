#include "device.hpp"

#include <algorithm>

#include "kavex_base/text.hpp"

namespace kavex::platform::bluez {
namespace {

constexpr Duration call_off_limit = 3s;
/// The protocol's own limit for an answer; after it the connection is ended.
constexpr Duration write_limit = 30s;

}  // namespace

Device::Device(Service& service, std::string path, std::stop_token stop)
    : service_(service), device_{std::move(path), device_interface}, stop_(std::move(stop)) {}

Device::~Device() {
    service_.stop_listening(this);
}

ble::Result<> Device::connect(Duration limit, ble::ConnectionSink sink) {
    const auto answer = service_.call(device_, "Connect", nullptr, limit, stop_);
    // Only now: until the answer, the end of an earlier connection may still be on its way.
    service_.listen(this, [this, sink = std::move(sink)](const Change& change) {
        if (auto event = event_for(change)) sink(std::move(*event));
    });
    // The property decides, as some versions answer with an error when the device is connected already.
    if (connected()) return {};
    // BlueZ goes on trying after its caller has given up.
    disconnect(call_off_limit);
    return std::unexpected{answer ? "disconnected" : answer.error()};
}

std::optional<ble::ConnectionEvent> Device::event_for(const Change& change) const {
    if (change.object == device_) {
        const auto connected = change.value("Connected", "b");
        if (change.kind == Change::Kind::Removed || (connected && !g_variant_get_boolean(connected.get()))) {
            return ble::ConnectionLost{};
        }
    } else if (change.object.interface == characteristic_interface &&
               change.object.path.starts_with(device_.path + '/')) {
        if (const auto value = change.value("Value", "ay")) {
            return ble::Notification{.characteristic_id = change.object.path,
                                     .value = glib::bytes_in(value.get())};
        }
    }
    return std::nullopt;
}

std::vector<Object> Device::characteristics() const {
    return service_.objects(characteristic_interface, device_.path + '/');
}

ble::Result<std::vector<ble::Characteristic>> Device::discover(Duration limit) {
    const auto settled = [this] { return !connected() || service_.flag(device_, "ServicesResolved"); };
    if (!service_.wait_until(settled, limit, stop_)) return std::unexpected{"timed out"};
    if (!connected()) return std::unexpected{"disconnected"};

    std::vector<ble::Characteristic> found;
    for (const Object& object : characteristics()) {
        const auto uuid = service_.property(object, "UUID", "s");
        if (!uuid) continue;
        const auto flags = service_.texts(object, "Flags");
        found.push_back({
            .id = object.path,
            .uuid = to_ascii_lower(g_variant_get_string(uuid.get(), nullptr)),
            .writable_without_response = std::ranges::count(flags, "write-without-response") > 0,
        });
    }
    return found;
}

ble::Result<> Device::subscribe(const ble::Characteristic& characteristic) {
    return service_.call({characteristic.id, characteristic_interface}, "StartNotify", nullptr, usual_limit,
                         stop_);
}

std::size_t Device::mtu() const {
    // It is the connection's, but BlueZ tells it with each characteristic (and before 5.62 not at all).
    for (const Object& object : characteristics()) {
        if (const auto mtu = service_.property(object, "MTU", "q")) return g_variant_get_uint16(mtu.get());
    }
    return 0;
}

ble::Result<> Device::write(const ble::Characteristic& characteristic, ByteView value, ble::Write kind,
                            const std::stop_token& stop) {
    GVariant* bytes = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, value.data(), value.size(), 1);
    const char* type = kind == ble::Write::WithResponse ? "request" : "command";
    return service_.call({characteristic.id, characteristic_interface}, "WriteValue",
                         g_variant_new_parsed("(%@ay, {'type': <%s>})", bytes, type), write_limit, stop);
}

void Device::disconnect(Duration limit) {
    // Even while quitting: the connection is BlueZ's, and would outlive the program.
    std::ignore = service_.call(device_, "Disconnect", nullptr, limit, {});
}

}  // namespace kavex::platform::bluez
