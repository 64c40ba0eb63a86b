#pragma once

#include "service.hpp"

namespace kavex::platform::bluez {

/// One connection to one of BlueZ's devices.
class Device final : public ble::Peripheral {
public:
    Device(Service& service, std::string path, std::stop_token stop);
    ~Device() override;

    [[nodiscard]] ble::Result<> connect(Duration limit, ble::ConnectionSink sink);

    ble::Result<std::vector<ble::Characteristic>> discover(Duration limit) override;
    ble::Result<> subscribe(const ble::Characteristic& characteristic) override;
    [[nodiscard]] std::size_t mtu() const override;
    ble::Result<> write(const ble::Characteristic& characteristic, ByteView value, ble::Write kind,
                        const std::stop_token& stop) override;
    void disconnect(Duration limit) override;

private:
    [[nodiscard]] bool connected() const { return service_.flag(device_, "Connected"); }
    [[nodiscard]] std::vector<Object> characteristics() const;
    [[nodiscard]] std::optional<ble::ConnectionEvent> event_for(const Change& change) const;

    Service& service_;
    Object device_;
    std::stop_token stop_;
};

}  // namespace kavex::platform::bluez
