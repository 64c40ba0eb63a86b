#pragma once

#include <stop_token>
#include <string>

#include "kavex_engine/ft.hpp"

#include "stop.hpp"

namespace kavex::app::ft {

/// The first of the server's addresses to complete a handshake. All are tried at once, pass after pass;
/// `limit` is looked at only between passes.
[[nodiscard]] Outcome<std::string> reach(const engine::FtServer& server, Duration limit,
                                         const std::stop_token& stop);

}  // namespace kavex::app::ft
