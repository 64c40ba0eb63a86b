#pragma once

#include <string>
#include <string_view>

#include "kavex_toast/toaster.hpp"

namespace kavex::toast {

/// There is one notification for the call, one for the update, and one for each `subject` of the other
/// kinds: the number of a missed call, the key of a text.
std::string tag_of(Kind kind, std::string_view subject = {});

Request request_for(const Spec& spec);

}  // namespace kavex::toast
