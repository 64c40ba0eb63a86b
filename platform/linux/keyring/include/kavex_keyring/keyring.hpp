#pragma once

#include <memory>
#include <string>

#include "kavex_app/key_vault.hpp"

namespace kavex::platform {

/// The state key as one item of the desktop's Secret Service, under `service` and the account "state-key".
///
/// Only an open keyring without the item is "not found". A locked one, a dismissed prompt, no service
/// and no answer are all "locked": to take any of them for a missing key would cost the user's pairing.
std::shared_ptr<app::KeyVault> keyring_vault(std::string service);

}  // namespace kavex::platform
