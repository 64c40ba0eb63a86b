/*
 * Starts named threads that can be told to stop, and lets them sleep in a way that a stop cuts
 * short. The name is set inside the new thread, before its body runs.
 */
#include "kavex_base/thread.hpp"

#include <condition_variable>
#include <mutex>
#include <system_error>

#include <fmt/core.h>
#include <pthread.h>

#include "kavex_base/fatal.hpp"

namespace kavex {

std::optional<std::jthread> try_start_thread(std::string name, ThreadBody body) {
    constexpr std::size_t longest_name = 15;
    // Linux refuses a thread name of more than 15 bytes plus the terminator, so a longer one is
    // cut instead of being lost.
    name.resize(std::min(name.size(), longest_name));
    try {
        return std::jthread{
            [name = std::move(name), body = std::move(body)](const std::stop_token& stop) mutable {
                pthread_setname_np(pthread_self(), name.c_str());
                body(stop);
            }};
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

std::jthread start_thread(std::string name, std::string_view role, ThreadBody body) {
    auto thread = try_start_thread(std::move(name), std::move(body));
    // The thread is dereferenced next, so this relies on fatal not returning.
    if (!thread) fatal(fmt::format("could not start {}", role));
    return std::move(*thread);
}

bool sleep_for(const std::stop_token& stop, std::chrono::steady_clock::duration wait) {
    std::mutex mutex;
    std::unique_lock lock{mutex};
    // The predicate is constantly false, so a spurious wake-up does not end the wait; the time
    // running out or a stop does. A stop requested beforehand ends it at once.
    std::condition_variable_any{}.wait_for(lock, stop, wait, [] { return false; });
    return !stop.stop_requested();
}

}  // namespace kavex
