#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kavex::engine {

/// A photo hash is 8 to 64 lower-case hexadecimal digits, which makes it safe as a file name.
bool valid_hash(std::string_view hash);

/// `size` random bytes as lower-case hexadecimal digits.
std::string hex_id(std::size_t size);

/// What follows the kind letter in the id of a text written here, or of an operation asked of the phone.
inline std::string fresh_id() {
    return hex_id(6);
}

}  // namespace kavex::engine
