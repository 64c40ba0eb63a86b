#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kavex::engine {

/// The one-time code of a text, in ASCII digits: the first run of 4 to 8 digits after a word such as
/// "code", or else before it. Without such a word there is none.
[[nodiscard]] std::optional<std::string> find_otp(std::string_view body);

}  // namespace kavex::engine
