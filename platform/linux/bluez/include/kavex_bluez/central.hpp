#pragma once

#include <memory>

#include "kavex_ble/central.hpp"

namespace kavex::platform {

/// Bluetooth LE through BlueZ on the system bus, which is not touched until an adapter is asked for.
/// BlueZ's own pairing is never used: the session above the link does the sealing.
std::shared_ptr<ble::Central> bluez_central();

}  // namespace kavex::platform
