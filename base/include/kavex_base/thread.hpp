#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

namespace kavex {

using ThreadBody = std::move_only_function<void(const std::stop_token&)>;

/// Starts a thread, or gives nothing when the system has none to spare. Debuggers show the first 15
/// bytes of `name`. Dropping the result asks the thread to stop and joins it.
[[nodiscard]] std::optional<std::jthread> try_start_thread(std::string name, ThreadBody body);

/// For a thread that the program can't do without; `role` names it in the last words.
[[nodiscard]] std::jthread start_thread(std::string name, std::string_view role, ThreadBody body);

/// Sleeps for `wait`. False, at once, when the thread is asked to stop.
bool sleep_for(const std::stop_token& stop, std::chrono::steady_clock::duration wait);

}  // namespace kavex
