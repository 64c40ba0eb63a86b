/*
 * Runs the loop on a thread of its own and reaches it through a queue: commands are posted and
 * forgotten, while questions carry a channel on which the caller waits for the answer. Photos are
 * read on the caller's thread, without the loop. The thread holds its own share of `Core`, so the
 * queue, the files and the sink outlive a `Runtime` that had to leave the thread behind.
 */
#include "kavex_app/runtime.hpp"

#include <mutex>

#include "kavex_base/thread.hpp"

#include "logger.hpp"
#include "loop.hpp"

namespace kavex::app {

namespace {

constexpr auto answer_limit = 2s;
constexpr auto stop_limit = 8s;

/// A sink that can be taken away from a thread which would not end.
class RevocableSink {
public:
    explicit RevocableSink(EventSink sink) : sink_(std::move(sink)) {}

    void operator()(const Json& event) {
        // The lock is held during the call, so `revoke` waits for an event that is being
        // delivered, and none is delivered once it has returned.
        const std::lock_guard lock{mutex_};
        if (sink_) sink_(event);
    }

    void revoke() {
        const std::lock_guard lock{mutex_};
        sink_ = nullptr;
    }

private:
    std::mutex mutex_;
    EventSink sink_;
};

/// What the runtime thread keeps alive for as long as it runs.
struct Core {
    RevocableSink sink;
    Shared shared;
    Channel<bool> ended;  ///< Only ever closed.

    explicit Core(EventSink events) : sink(std::move(events)) {}
};

// Each question gets a fresh channel, shared with the loop, so an answer that comes after the
// limit still has somewhere to go. If the queue refuses the question, the channel is closed here,
// as nobody else would answer.
template <typename Question, typename... Details>
auto ask(Queue& queue, Details... details) {
    const auto reply = std::make_shared<typename decltype(Question::reply)::element_type>();
    if (!queue.post(Question{reply, std::move(details)...})) reply->close();
    return reply->receive_for(answer_limit);
}

}  // namespace

struct Runtime::Parts {
    std::shared_ptr<Core> core;
    Photos photos;
    std::jthread thread;

    [[nodiscard]] Queue& queue() const { return *core->shared.queue; }
};

std::unique_ptr<Runtime> Runtime::start(AppInfo info, std::filesystem::path data_dir, EventSink sink) {
    const auto core = std::make_shared<Core>(std::move(sink));
    // The photos take the folder's path before the lambda below moves it away.
    auto parts = std::make_unique<Parts>(Parts{.core = core, .photos = Photos{data_dir}});
    parts->thread = start_thread("kavex-runtime", "the runtime thread",
                                 [core, info = std::move(info), data_dir = std::move(data_dir)](const auto&) {
                                     // The sink goes in by reference because its mutex can't be
                                     // copied; the captured `core` keeps it alive.
                                     Loop{info, data_dir, core->shared, std::ref(core->sink)}.run();
                                     core->shared.files.shut_down();
                                     // Closed last, as `stop` takes this for the sign that the
                                     // thread has nothing left to do.
                                     core->ended.close();
                                 });
    return std::unique_ptr<Runtime>{new Runtime{std::move(parts)}};
}

Runtime::Runtime(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

Runtime::~Runtime() {
    stop();
}

void Runtime::command(Json command) const {
    parts_->queue().post(Msg::Command{std::move(command)});
}

Json Runtime::view(std::string what, std::string arg) const {
    return ask<Msg::View>(parts_->queue(), std::move(what), std::move(arg)).value_or(Json{});
}

std::vector<std::string> Runtime::log_lines() const {
    return ask<Msg::LogLines>(parts_->queue()).value_or(std::vector<std::string>{});
}

std::optional<Bytes> Runtime::thumb(const std::string& id) const {
    return parts_->core->shared.files.thumb(id, [this] { command({{"cmd", "browse_wake"}}); });
}

std::optional<Bytes> Runtime::photo(std::string_view hash) const {
    return parts_->photos.photo(hash);
}

void Runtime::stop() {
    // A thread that was joined or detached is no longer joinable, so the destructor may follow an
    // explicit `stop`.
    if (!parts_->thread.joinable()) return;
    Core& core = *parts_->core;
    parts_->queue().close();
    std::ignore = core.ended.receive_for(stop_limit);
    // Revoked on both ways out, before the caller may drop what the sink refers to.
    core.sink.revoke();
    if (core.ended.closed()) return parts_->thread.join();

    // It waits for a disk, a name server or the user at a prompt; quitting must not.
    logger.warn("runtime: still busy, not waiting any longer");
    // Without this, the destructor of the `jthread` would join and wait after all.
    parts_->thread.detach();
}

}  // namespace kavex::app
