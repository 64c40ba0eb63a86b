#pragma once

#include "kavex_base/channel.hpp"
#include "kavex_base/thread_group.hpp"
#include "kavex_lan/lan.hpp"

#include "callback_listener.hpp"
#include "connection.hpp"
#include "finder.hpp"

namespace kavex::lan {

struct Write {
    Bytes frame;
};
struct SetVerified {
    bool verified = false;
};
struct Disconnect {};
struct Stop {};

/// The thread "kavex-lan", and all that it owns. It never waits for the network: finders, the listener and
/// the connection do that on their own threads, and report into the queue that also brings the commands.
class Worker {
    // Reports carry a number, so that those of a replaced finder or connection can be told apart.
    struct RoundOver {
        RoundResult result;
        std::uint64_t generation = 0;
    };
    struct ReaderEnded {
        std::string reason;
        std::uint64_t connection_id = 0;
    };

public:
    using Message = std::variant<Search, Pair, PairCode, Write, SetVerified, Disconnect, Stop, RoundOver,
                                 TcpListener::Caller, ReaderEnded>;

    Worker(EventSink events, SnapshotSource snapshot, SilenceLimits silence);

    /// From any thread.
    void post(Message message) { queue_.send(std::move(message)); }

private:
    void run(const std::stop_token& stop);

    void on(Search search);
    void on(Pair pair);
    void on(PairCode code);
    void on(Write write);
    void on(SetVerified command);
    void on(Disconnect);
    void on(Stop);
    void on(RoundOver round);
    void on(TcpListener::Caller caller);
    void on(ReaderEnded ended);

    template <typename... Wish>
    void start_finder(const char* thread_name, Wish... wish);
    void cancel_finder();

    void adopt(Found found);
    void close(std::string reason);

    EventSink events_;
    SnapshotSource snapshot_;
    SilenceLimits silence_;
    Channel<Message> queue_;

    bool wants_paired_phone_ = false;  ///< Only then is a caller let in.
    std::uint64_t generation_ = 0;     ///< Of the one finder that counts.
    ThreadGroup finders_;
    UnprovenPlaces unproven_;

    std::shared_ptr<Backlog> backlog_ = std::make_shared<Backlog>();
    std::optional<Connection> connection_;
    std::uint64_t connection_id_ = 0;
    /// Where the connection went or came from, if anybody might be there. A caller's has port 0.
    std::optional<core::Place> guessed_place_;

    CallbackListener listener_;
    std::jthread thread_;
};

}  // namespace kavex::lan
