#pragma once

#include <optional>
#include <string_view>

#include "kavex_engine/engine.hpp"

#include "clock.hpp"

namespace kavex::app {

/// Which nearby links may be used.
struct LinkChoice {
    bool lan = true;
    bool ble = true;

    /// "lan" or "ble", in any letter case, allows only that link; any other text allows both.
    static LinkChoice from_setting(std::string_view setting);
};

/// Whether and when Bluetooth joins the search. The local network is the better link, so it gets a head
/// start, and a phone that has never used Bluetooth is not looked for there at all.
class ScanSchedule {
public:
    using Scan = engine::BleCmd::Scan;

    explicit ScanSchedule(LinkChoice choice) : choice_(choice) {}

    /// False when the scan is refused. Otherwise it takes the place of one that is waiting.
    [[nodiscard]] bool request(const Scan& scan, const engine::LinkFacts& facts, Instant now);

    /// The waiting scan, once its time has come. Bluetooth is in use from then on.
    [[nodiscard]] std::optional<Scan> take_due(Instant now);

    void stop();

    [[nodiscard]] bool in_use() const { return in_use_; }

private:
    struct Pending {
        Scan scan;
        Instant due;
    };

    LinkChoice choice_;
    std::optional<Pending> pending_;
    bool in_use_ = false;
};

}  // namespace kavex::app
