#pragma once

#include "kavex_lan/snapshot.hpp"

namespace kavex::platform {

/// The `lan::SnapshotSource` of Linux: the interfaces that are up and running, the default route of the
/// lowest metric, and the Wi-Fi name if NetworkManager is there to tell it.
lan::Snapshot network_snapshot();

}  // namespace kavex::platform
