#include "worker.hpp"

namespace kavex::lan {

Worker::Worker(EventSink events, SnapshotSource snapshot, SilenceLimits silence)
    : events_(std::move(events)),
      snapshot_(std::move(snapshot)),
      silence_(silence),
      listener_([this](TcpListener::Caller caller) { post(std::move(caller)); }),
      thread_(start_thread("kavex-lan", "the LAN thread", std::bind_front(&Worker::run, this))) {}

void Worker::run(const std::stop_token& stop) {
    const std::stop_callback wake{stop, [this] { queue_.close(); }};
    while (auto message = queue_.receive()) {
        std::visit([this](auto& which) { on(std::move(which)); }, *message);
    }
}

template <typename... Wish>
void Worker::start_finder(const char* thread_name, Wish... wish) {
    cancel_finder();
    Finder finder{snapshot_, [this, generation = generation_](RoundResult result) {
                      post(RoundOver{std::move(result), generation});
                  }};
    auto body = [finder = std::move(finder), ... wish = std::move(wish)](const std::stop_token& stop) {
        finder.run(wish..., stop);
    };
    if (!finders_.start(thread_name, std::move(body))) events_(Note{"lan: the search could not start"});
}

void Worker::cancel_finder() {
    ++generation_;
    finders_.request_stop();
}

void Worker::on(Search search) {
    wants_paired_phone_ = true;
    if (!connection_) start_finder("kavex-lan-find", std::move(search), unproven_);
}

void Worker::on(Pair pair) {
    on(Stop{});
    start_finder("kavex-lan-pair", std::move(pair));
}

void Worker::on(PairCode code) {
    on(Stop{});
    start_finder("kavex-lan-code", std::move(code));
}

void Worker::on(Write write) {
    if (connection_) connection_->write(std::move(write.frame));
}

void Worker::on(SetVerified command) {
    if (connection_) connection_->set_verified(command.verified);
}

void Worker::on(Disconnect) {
    if (connection_) close("closed by computer");
}

void Worker::on(Stop) {
    wants_paired_phone_ = false;
    cancel_finder();
    connection_.reset();
}

void Worker::on(RoundOver round) {
    if (round.generation != generation_ || connection_) return;
    if (round.result) return adopt(std::move(*round.result));
    auto& [note, diag] = round.result.error();
    events_(diag ? Event{NotFound{std::move(note), std::move(*diag)}} : Event{Note{std::move(note)}});
}

void Worker::on(TcpListener::Caller caller) {
    if (connection_ || !wants_paired_phone_) return;
    const Candidate origin{.place{.host = caller.address.host.text()}, .via = "callback"};
    // Else a host that keeps calling would stop every search before it could find the phone.
    if (unproven_.holds(origin.place, UnprovenPlaces::Clock::now())) return;
    cancel_finder();
    adopt({origin, std::move(caller.stream), "lan: found by callback"});
}

void Worker::on(ReaderEnded ended) {
    if (connection_ && ended.connection_id == connection_id_) close(std::move(ended.reason));
}

void Worker::adopt(Found found) {
    events_(Note{std::move(found.note)});
    // Before the reader exists, so that no frame can overtake it.
    events_(Connected{
        .host = found.place.host,
        .via = std::string{found.via},
        .port = found.place.port,
        .callback_port = listener_.port(),
        .hotspot = found.hotspot,
    });
    const bool guessed = found.via == "last" || found.via == "gateway" || found.via == "callback";
    guessed_place_ = guessed ? std::optional{found.place} : std::nullopt;

    Connection::Reports reports{
        .frame = events_,
        .ended = [this,
                  id = ++connection_id_](std::string reason) { post(ReaderEnded{std::move(reason), id}); },
    };
    connection_.emplace(std::move(found.stream), silence_, backlog_, std::move(reports));
}

void Worker::close(std::string reason) {
    if (guessed_place_ && !connection_->verified())
        unproven_.note(*guessed_place_, UnprovenPlaces::Clock::now());
    connection_.reset();
    events_(Closed{std::move(reason)});
}

}  // namespace kavex::lan
