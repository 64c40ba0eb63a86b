#pragma once

#include <string>
#include <string_view>

/// Phone numbers. A digit here is an ASCII, Arabic-Indic, Persian or full-width one.
namespace kavex::engine {

/// The ASCII digit of the same value; any other character comes back as it is.
char32_t ascii_digit(char32_t character);

/// What to dial or text for a number as typed: a leading "+", the digits, "*" and "#".
std::string dialable(std::string_view number);

/// Whether `dialable` left something to reach: neither nothing nor a lone "+".
inline bool is_reachable(std::string_view dialled) {
    return !dialled.empty() && dialled != "+";
}

/// The key by which numbers are compared. A number of the home country, whose calling code is `cc`,
/// has one key however it is written ("+", "00" or "0"), and a foreign one keeps its "+". A sender's
/// name such as "Bank24" is its own key.
std::string normalize(std::string_view number, std::string_view cc);

}  // namespace kavex::engine
