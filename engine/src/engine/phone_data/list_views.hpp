#pragma once

#include <string_view>

#include "kavex_base/json.hpp"

#include "data/stores.hpp"

/// The phone's data as the windows list it.
namespace kavex::engine {

/// Newest first.
Json calls_view(const Stores& stores);
/// One row for each conversation, newest first.
Json threads_view(const Stores& stores);
/// The texts of one conversation, oldest first. `peer` may be any form of its number.
Json thread_view(const Stores& stores, std::string_view peer);
Json contacts_view(const Stores& stores);

}  // namespace kavex::engine
