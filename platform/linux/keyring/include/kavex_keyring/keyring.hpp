#pragma once

#include <memory>
#include <string>

#include "kavex_app/key_vault.hpp"

namespace kavex::platform {

/// The state key as one item of the desktop's Secret Service, under `service` and the account "state-key".
///
/// Only an open keyring without the item is "not found": to take anything else for a missing key would
/// cost the user's pairing. No service on the bus is "absent"; a locked keyring, a dismissed prompt and
/// no answer are all "locked".
std::shared_ptr<app::KeyVault> keyring_vault(std::string service);

}  // namespace kavex::platform
