/*
 * Carries length-prefixed frames over one TCP stream, with a thread for each direction. The writer
 * empties the `outgoing_` queue, and the reader hands each frame on with a receipt from the
 * backlog. Either thread shuts the stream down when it ends, which also ends the other's use of
 * it, and the reader then reports the reason.
 */
#include "connection.hpp"

#include "kavex_base/thread.hpp"
#include "kavex_core/wire.hpp"

namespace kavex::lan {
namespace {

constexpr std::size_t largest_frame = 2_MiB;
constexpr std::size_t largest_unverified_frame = 16_KiB;
constexpr Duration write_limit = 5s;

std::string reason_for(const IoError& error) {
    // A socket's read timeout can show up as `WouldBlock`, so both kinds mean a silent peer.
    const bool silent = error.kind == ErrorKind::WouldBlock || error.kind == ErrorKind::TimedOut;
    return silent ? "timeout" : std::string{name_of(error.kind)};
}

}  // namespace

Connection::Connection(TcpStream stream, SilenceLimits silence, std::shared_ptr<Backlog> backlog,
                       Reports reports)
    : stream_(std::move(stream)),
      silence_(silence),
      backlog_(std::move(backlog)),
      reports_(std::move(reports)) {
    writer_ = try_start_thread("kavex-lan-tx", [this](const std::stop_token&) {
        write_frames();
        // The reader notices, and does the reporting.
        stream_.shutdown();
    });
    reader_ = try_start_thread("kavex-lan-rx", [this](const std::stop_token& stop) {
        std::string reason = read_frames(stop);
        stream_.shutdown();
        reports_.ended(std::move(reason));
    });
    if (!writer_ || !reader_) reports_.ended("no thread");
}

Connection::~Connection() {
    // Closing the queue releases a writer that waits for a frame, and the shutdown releases a
    // thread blocked on the stream.
    outgoing_.close();
    stream_.shutdown();
}

std::string Connection::read_frames(const std::stop_token& stop) {
    // Passed as a function, so that the limit can be asked for during the read and not fixed
    // before a wait in which `verified_` may change.
    const auto limit = [this] { return verified_ ? largest_frame : largest_unverified_frame; };
    // While the backlog is full nothing is read, so TCP itself slows the sender down.
    while (backlog_->wait_for_room(stop)) {
        stream_.set_read_timeout(verified_ ? silence_.verified : silence_.unverified);
        auto frame = core::read_frame(stream_.fd(), limit);
        if (!frame) return reason_for(frame.error());
        if (!*frame) return "closed by phone";
        auto receipt = backlog_->add((*frame)->size());
        reports_.frame({.bytes = std::move(**frame), .receipt = std::move(receipt)});
    }
    return "closed by computer";
}

void Connection::write_frames() {
    stream_.set_write_timeout(write_limit);
    while (const auto frame = outgoing_.receive()) {
        // Returning ends the writer thread, whose shutdown then closes the whole connection.
        if (frame->empty() || frame->size() > largest_frame) return;
        const auto length = big_endian(static_cast<std::uint32_t>(frame->size()));
        if (!stream_.fd().send_all(concat({length, *frame}))) return;
    }
}

}  // namespace kavex::lan
