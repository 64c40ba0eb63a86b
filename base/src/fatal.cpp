#include "kavex_base/fatal.hpp"

#include <cstdio>
#include <cstdlib>

namespace kavex {

void fatal(std::string_view message) {
    std::fprintf(stderr, "kavex: %.*s\n", static_cast<int>(message.size()), message.data());
    std::abort();
}

}  // namespace kavex
