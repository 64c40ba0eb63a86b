/*
 * Keeps a set of running threads, dropping those that have finished whenever a new one starts. A
 * thread holds a reference to its own member, so members must stay at their address while others
 * come and go.
 */
#include "kavex_base/thread_group.hpp"

namespace kavex {

bool ThreadGroup::start(std::string name, ThreadBody body) {
    members_.remove_if([](const Member& member) { return member.finished.load(); });
    Member& member = members_.emplace_back();
    auto thread = try_start_thread(std::move(name),
                                   [&member, body = std::move(body)](const std::stop_token& stop) mutable {
                                       body(stop);
                                       // Set after the body has returned, so that start does not
                                       // wait on a body still at work when it removes this member.
                                       member.finished = true;
                                   });
    if (!thread) {
        members_.pop_back();
        return false;
    }
    member.thread = std::move(*thread);
    return true;
}

void ThreadGroup::request_stop() {
    for (Member& member : members_) member.thread.request_stop();
}

void ThreadGroup::join() {
    // All are asked to stop before the first is waited for, so they wind down side by side. A
    // member's body must not call this, as it would join itself.
    request_stop();
    members_.clear();
}

}  // namespace kavex
