#include "kavex_engine/ids.hpp"

#include "kavex_base/bytes.hpp"
#include "kavex_core/crypto.hpp"

namespace kavex::engine {

bool valid_hash(std::string_view hash) {
    return hash.size() >= 8 && hash.size() <= 64 &&
           hash.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

std::string hex_id(std::size_t size) {
    return hex(core::random(size));
}

}  // namespace kavex::engine
