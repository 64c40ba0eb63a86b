#pragma once

#include <iostream>
#include <mutex>
#include <string>

#include "kavex_base/json.hpp"

/// For the small programs through which pytest drives one component; driver.py is the other end.
namespace kavex::driver {

/// From any thread.
inline void emit(const Json& event) {
    static std::mutex mutex;
    const std::lock_guard lock{mutex};
    std::cout << event.dump() << '\n' << std::flush;
}

/// Returns when the input ends.
void for_each_command(const auto& obey) {
    std::cin.tie(nullptr);
    for (std::string line; std::getline(std::cin, line);) obey(Json::parse(line).value());
}

}  // namespace kavex::driver
