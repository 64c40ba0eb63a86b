/*
 * Joins a socket, a thread and a PathKeeper into one path for call audio. A start ends the former
 * path, then a new thread feeds elapsed time and received datagrams to its keeper, whose events go
 * to the queue. Outgoing audio uses the same socket from the caller's thread and the peer address
 * that the path's thread last set under the mutex.
 */
#include "wifi/wifi_path.hpp"

#include <mutex>

#include <fmt/core.h>

#include "kavex_base/overloaded.hpp"

#include "wifi/path_keeper.hpp"

namespace kavex::app {

namespace {

using engine::WifiCmd;
using engine::WifiIn;

// Also the longest that a receive holds back the keeper's next tick or the notice of a stop.
constexpr Duration longest_turn = 40ms;
constexpr std::size_t max_datagram_size = 2048;

}  // namespace

/// What the path's thread and the runtime thread share.
class WifiPath::Running {
public:
    explicit Running(UdpSocket socket) : socket_(std::move(socket)) {}

    void keep(const WifiCmd::Start& offer, Queue& queue, const std::stop_token& stop) {
        const auto send = [this](ByteView datagram, SocketAddress to) { socket_.send_to(datagram, to); };
        PathKeeper keeper{offer, send, [&](WifiIn event) {
                              // An event raised after the stop is dropped, as a newer path may be
                              // posting by then.
                              if (stop.stop_requested()) return;
                              if (std::holds_alternative<WifiIn::Audio>(event)) {
                                  return queue.post_audio(std::move(event));
                              }
                              // The engine may send audio as soon as it hears of an answer.
                              set_peer(keeper.peer());
                              queue.post(std::move(event));
                          }};
        const auto now = [start = Clock::now()] {
            return std::chrono::floor<Duration>(Clock::now() - start);
        };
        ByteArray<max_datagram_size> buffer;
        while (!stop.stop_requested() && !keeper.ended()) {
            keeper.on_time(now());
            const auto datagram = socket_.receive(buffer, longest_turn);
            if (datagram) keeper.on_datagram(datagram->bytes, datagram->sender, now());
        }
    }

    void send_audio(ByteView packet) {
        const std::lock_guard lock{mutex_};
        // Without a peer the packet is dropped, not kept for later.
        if (peer_) socket_.send_to(core::wifi::audio(packet), *peer_);
    }

private:
    void set_peer(std::optional<SocketAddress> peer) {
        const std::lock_guard lock{mutex_};
        peer_ = peer;
    }

    UdpSocket socket_;
    std::mutex mutex_;
    std::optional<SocketAddress> peer_;
};

void WifiPath::run(const WifiCmd& command) {
    match(
        command,
        [this](const WifiCmd::Start& offer) {
            // The old path ends even if the new offer proves unusable.
            stop();
            if (start(offer)) return;
            queue_.post(WifiIn{WifiIn::Note{"could not start"}});
            // No keeper will run to give the verdict that a check waits for.
            if (offer.check) queue_.post(WifiIn{WifiIn::CheckDone{false}});
        },
        [this](const WifiCmd::Stop&) { stop(); },
        [this](const WifiCmd::Audio& audio) {
            if (running_) running_->send_audio(audio.bytes);
        });
}

bool WifiPath::start(const WifiCmd::Start& offer) {
    if (PathKeeper::targets_of(offer).empty()) return false;
    auto socket = UdpSocket::open();
    if (!socket) {
        queue_.post(WifiIn{WifiIn::Note{fmt::format("no socket ({})", socket.error().message)}});
        return false;
    }
    running_ = std::make_shared<Running>(std::move(*socket));
    // The thread shares ownership of the socket, so `stop` can let go without waiting for the last
    // receive. The queue is held by reference and must outlive the thread.
    return threads_.start("kavex-wifi", [running = running_, offer, &queue = queue_](const auto& stop) {
        running->keep(offer, queue, stop);
    });
}

void WifiPath::stop() {
    threads_.request_stop();
    running_.reset();
}

}  // namespace kavex::app
