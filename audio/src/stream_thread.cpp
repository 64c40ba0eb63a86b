/*
 * Keeps a stream's whole life on one thread and reaches it through two channels: `ready` reports
 * the opening and later, by closing, the end, while closing `stop` asks for that end.
 */
#include "stream_thread.hpp"

#include <tuple>

#include "kavex_base/thread.hpp"

namespace kavex::audio {

namespace {

constexpr auto start_limit = 5s;
constexpr auto stop_limit = 1s;

}  // namespace

Result<std::shared_ptr<StreamThread>> StreamThread::start(Open open) {
    auto stream = std::make_shared<StreamThread>();
    // The thread shares the signals, because once detached it may outlive this object.
    stream->thread_ = try_start_thread(
        "kavex-audio-stream", [open = std::move(open), signals = stream->signals_](const auto&) mutable {
            run_stream(std::move(open), *signals);
            signals->ready.close();
        });
    if (!stream->thread_) return std::unexpected{"the system has no thread to spare"};

    const auto ready = stream->signals_->ready.receive_for(start_limit);
    if (!ready) return std::unexpected{"the sound device does not answer"};
    if (!*ready) return std::unexpected{ready->error()};
    return stream;
}

StreamThread::~StreamThread() {
    if (!thread_) return;
    signals_->stop.close();
    std::ignore = signals_->ready.receive_for(stop_limit);
    // After closing `ready` the thread has only to return, so the joining destructor is quick; a
    // hanging one is let go.
    if (!signals_->ready.closed()) thread_->detach();
}

void StreamThread::run_stream(Open open, Signals& signals) {
    const auto stream = open();
    if (!stream) {
        signals.ready.send(std::unexpected{stream.error()});
        return;
    }
    signals.ready.send({});
    std::ignore = signals.stop.receive();
}

}  // namespace kavex::audio
