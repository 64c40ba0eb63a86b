/*
 * Accepts TCP calls on a thread of its own and hands those from private addresses to `on_call_`.
 * The constructor binds and starts the thread; if either fails, `port` gives 0.
 */
#include "callback_listener.hpp"

#include "kavex_base/log.hpp"
#include "kavex_base/thread.hpp"
#include "kavex_core/network.hpp"

namespace kavex::lan {
namespace {

constexpr Logger logger{"kavex_lan"};

constexpr std::uint16_t usual_port = 47823;

/// Out of descriptors, an accept fails at once for as long as the caller waits.
constexpr Duration pause_after_failure = 200ms;

}  // namespace

CallbackListener::CallbackListener(std::function<void(TcpListener::Caller)> on_call)
    : on_call_(std::move(on_call)), socket_(TcpListener::bind({.port = usual_port})) {
    // With the usual port taken, the system picks a free one, so others must ask `port` for the
    // number.
    if (!socket_) socket_ = TcpListener::bind({});
    if (socket_) {
        thread_ = try_start_thread("kavex-lan-cb", std::bind_front(&CallbackListener::run, this));
    } else {
        logger.warn("lan callback listener could not bind");
    }
}

void CallbackListener::run(const std::stop_token& stop) const {
    // `accept` blocks without looking at the token, so a stop shuts the socket down to wake it.
    const std::stop_callback wake{stop, [this] { socket_->shutdown(); }};
    while (!stop.stop_requested()) {
        auto caller = socket_->accept();
        if (!caller) {
            sleep_for(stop, pause_after_failure);
        } else if (core::is_private_addr(caller->address.host)) {
            on_call_(std::move(*caller));
        }
    }
}

}  // namespace kavex::lan
