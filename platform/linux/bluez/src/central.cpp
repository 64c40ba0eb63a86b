#include "kavex_bluez/central.hpp"

#include "kavex_base/text.hpp"

#include "device.hpp"
#include "service.hpp"

namespace kavex::platform {
namespace bluez {
namespace {

constexpr const char* adapter_gone = "the Bluetooth adapter is gone";

/// A device that BlueZ remembers is never added again: when it is heard, only these properties change.
bool was_heard(const Change& change) {
    return change.kind == Change::Kind::Added || change.value("RSSI", "n") ||
           change.value("ManufacturerData", "a{qv}") || change.value("UUIDs", "as");
}

std::map<std::uint16_t, Bytes> by_company(GVariant* manufacturer_data) {
    std::map<std::uint16_t, Bytes> entries;
    for (gsize i = 0; manufacturer_data && i < g_variant_n_children(manufacturer_data); ++i) {
        std::uint16_t company = 0;
        GVariant* entry = nullptr;
        g_variant_get_child(manufacturer_data, i, "{qv}", &company, &entry);
        const glib::Variant owner{entry};
        if (g_variant_is_of_type(entry, G_VARIANT_TYPE_BYTESTRING)) entries[company] = glib::bytes_in(entry);
    }
    return entries;
}

class Adapter final : public ble::Adapter {
public:
    Adapter(std::unique_ptr<Service> service, Object adapter, ble::AdapterSink sink, std::stop_token stop)
        : service_(std::move(service)),
          adapter_(std::move(adapter)),
          sink_(std::move(sink)),
          stop_(std::move(stop)) {
        service_->listen(this, [this](const Change& change) { on_change(change); });
        // It may have gone before we listened.
        if (power() == ble::Power::Unknown) sink_(ble::AdapterLost{adapter_gone});
    }

    ~Adapter() override { service_->stop_listening(this); }

    [[nodiscard]] ble::Power power() const override {
        return power_of(service_->property(adapter_, "Powered", "b"));
    }

    ble::Result<> start_scan(std::string_view service) override {
        GVariant* filter =
            g_variant_new_parsed("({'UUIDs': <[%s]>, 'Transport': <'le'>, 'DuplicateData': <true>},)",
                                 std::string{service}.c_str());
        auto answer = service_->call(adapter_, "SetDiscoveryFilter", filter, usual_limit, stop_);
        if (!answer) return answer;
        answer = service_->call(adapter_, "StartDiscovery", nullptr, usual_limit, stop_);
        // Asking again during our own scan is answered with an error.
        if (!answer && !service_->flag(adapter_, "Discovering")) return answer;
        if (!std::exchange(scanned_before_, true)) announce_connected_devices();
        return {};
    }

    void stop_scan() override {
        std::ignore = service_->call(adapter_, "StopDiscovery", nullptr, usual_limit, stop_);
    }

    ble::Result<std::unique_ptr<ble::Peripheral>> connect(const std::string& peripheral_id, Duration limit,
                                                          ble::ConnectionSink sink) override {
        auto device = std::make_unique<Device>(*service_, peripheral_id, stop_);
        if (auto connected = device->connect(limit, std::move(sink)); !connected) {
            return std::unexpected{std::move(connected.error())};
        }
        return device;
    }

private:
    static ble::Power power_of(const glib::Variant& powered) {
        if (!powered) return ble::Power::Unknown;
        return g_variant_get_boolean(powered.get()) ? ble::Power::On : ble::Power::Off;
    }

    void on_change(const Change& change) const {
        if (change.kind == Change::Kind::BusClosed) {
            sink_(ble::AdapterLost{"the system bus closed"});
        } else if (change.object == adapter_) {
            if (change.kind == Change::Kind::Removed) sink_(ble::AdapterLost{adapter_gone});
            if (const auto powered = change.value("Powered", "b")) sink_(power_of(powered));
        } else if (change.object.interface == device_interface &&
                   change.object.path.starts_with(adapter_.path + '/') && was_heard(change)) {
            announce(change.object);
        }
    }

    void announce(const Object& device) const {
        ble::Advertisement heard{
            .peripheral_id = device.path,
            .services = service_->texts(device, "UUIDs"),
            .manufacturer_data = by_company(service_->property(device, "ManufacturerData", "a{qv}").get()),
        };
        for (std::string& uuid : heard.services) uuid = to_ascii_lower(uuid);
        sink_(std::move(heard));
    }

    // BlueZ keeps the connection of a program that was killed, and a connected phone need not advertise.
    void announce_connected_devices() const {
        for (const Object& device : service_->objects(device_interface, adapter_.path + '/')) {
            if (service_->flag(device, "Connected")) announce(device);
        }
    }

    std::unique_ptr<Service> service_;
    Object adapter_;
    ble::AdapterSink sink_;
    std::stop_token stop_;
    bool scanned_before_ = false;
};

class Central final : public ble::Central {
public:
    ble::Result<std::unique_ptr<ble::Adapter>> first_adapter(ble::AdapterSink sink,
                                                             const std::stop_token& stop) override {
        auto service = Service::open(stop);
        if (!service) return std::unexpected{std::move(service.error())};
        auto adapters = (*service)->objects(adapter_interface, "/");
        if (adapters.empty()) return nullptr;
        return std::make_unique<Adapter>(std::move(*service), std::move(adapters.front()), std::move(sink),
                                         stop);
    }
};

}  // namespace
}  // namespace bluez

std::shared_ptr<ble::Central> bluez_central() {
    return std::make_shared<bluez::Central>();
}

}  // namespace kavex::platform
