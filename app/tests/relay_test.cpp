/*
 * Drives the relay worker, its outgoing buffer, the host check and the manager with a scripted
 * socket in place of a network. A Script holds what the relay says and records what the desktop
 * opened and sent. The worker reads it through ScriptedSocket and posts events to a Queue, which
 * the tests turn into short strings or hand to the manager.
 */
#include <fmt/core.h>
#include <gmock/gmock.h>

#include "kavex_base/overloaded.hpp"

#include "doubles.hpp"
#include "relay/hosts.hpp"
#include "relay/manager.hpp"

namespace kavex::app {
namespace {

using Kind = RelaySocket::Kind;
using Lines = std::vector<std::string>;
using testing::ElementsAre;

/// The relay's side of a socket.
struct Script {
    Lines says;  ///< "#" and a number stands for a binary message of that size. After the last it is silent.
    std::size_t next = 0;
    Lines opened;
    Lines heard;
    Clock::duration patience{};                ///< How long the desktop bore the silence.
    std::function<void()> at_silence = [] {};  ///< Once.
};

class ScriptedSocket : public RelaySocket {
public:
    explicit ScriptedSocket(Script& script) : script_(script) {}

    bool open(const std::string& host, const std::string& target, std::stop_token) override {
        script_.opened.push_back(host + target);
        return true;
    }

    bool send(const Message& message) override {
        script_.heard.push_back(message.data);
        return true;
    }

    // Plays the script without regard to the deadline, which matters only once the lines are used
    // up. Even then nothing is waited for: the time left is noted in patience and the timeout
    // returned at once, so a silence of 65 s costs the test no time.
    Message receive(Instant deadline) override {
        if (script_.next < script_.says.size()) {
            const std::string& line = script_.says[script_.next++];
            return line.starts_with('#') ? Message{Kind::Binary, std::string(std::stoul(line.substr(1)), 'a')}
                                         : Message{Kind::Text, line};
        }
        // The exchange puts an empty function in place before the hook is called, so a second
        // silence does not run it again.
        std::exchange(script_.at_silence, [] {})();
        // Read after the hook, so that a wake() made during it counts. The exchange clears the
        // flag, and one wake is reported once.
        if (woken_.exchange(false)) return {Kind::Woken};
        script_.patience = deadline - Clock::now();
        return {Kind::TimedOut};
    }

    void wake() override { woken_ = true; }

private:
    Script& script_;
    std::atomic<bool> woken_ = false;
};

const std::string hi = R"({"op":"hi"})";
const std::string ok_alone = R"({"op":"ok","peer":false})";
const std::string ok_with_phone = R"({"op":"ok","peer":true})";
const std::string frame = R"({"op":"m","d":{"t": "x"}})";

std::string route(std::string_view host) {
    return Json{{"op", "route"}, {"host", host}}.dump();
}

// One worker run on the calling thread. When run() returns, the events already wait in the queue
// and become strings: a packet of 1500 bytes gives "#1500", an end with a delay of 30 gives "ended
// 30".
struct Attempt {
    Script script;
    Queue queue;
    // Declared after script and queue, because it is built with both and must be destroyed before
    // them.
    RelayWorker worker{
        {.host = "backup.example.net", .primary_host = "relay.example.org", .credentials{"R", "A"}},
        std::make_unique<ScriptedSocket>(script),
        queue};

    Lines run(Lines says) {
        script.says = std::move(says);
        worker.run();
        Lines events;
        while (const auto message = queue.receive_until(Clock::now())) {
            events.push_back(match(
                std::get<Msg::Relay>(*message).event, [](RelayEvent::Up) { return std::string{"up"}; },
                [](const RelayEvent::Text& text) { return std::string{text_of(text.frame)}; },
                [](const RelayEvent::Binary& binary) { return fmt::format("#{}", binary.packet.size()); },
                [](RelayEvent::Ended ended) { return fmt::format("ended {}", ended.delay.count()); }));
        }
        return events;
    }
};

TEST(RelayWorker, PassesOnWhatThePhoneSaysWhileItIsThere) {
    // In the first case nothing passes until the phone is there, and two reports of its presence
    // give a single "up"; the frame's content comes out without its space. In the second, 1501
    // bytes are too many for a packet and 1500 are not, while a "d" that is no object, an unknown
    // op and a route after acceptance are skipped without ending the run. A refusal gives a delay
    // of 300 when revoked and 30 without a reason.
    const std::vector<std::pair<Lines, Lines>> cases{
        {{frame, "#10", R"({"op":"peer","on":true})", ok_alone, frame, R"({"op":"peer","on":false})",
          R"({"op":"peer","on":true})", ok_with_phone, frame},
         {"up", R"({"t":"x"})", "ended 0"}},
        {{ok_with_phone, "#1501", "#1500", R"({"op":"m","d":"x"})", R"({"op":"news"})", route("legacy"),
          "#1"},
         {"up", "#1500", "#1", "ended 0"}},
        {{R"({"op":"err","why":"revoked"})"}, {"ended 300"}},
        {{R"({"op":"err"})"}, {"ended 30"}},
    };
    for (const auto& [says, events] : cases) EXPECT_EQ(Attempt{}.run(says), events);

    // Each of these ends the run, so the frame after it yields no event. An "on" of 1 does not
    // count as true, and an op must be a string.
    for (const auto* last_word :
         {"junk", R"({"op":1})", R"({"op":"peer","on":false})", R"({"op":"peer","on":1})",
          R"({"op":"forget"})", R"({"op":"nopeer"})", R"({"op":"forgotten"})"}) {
        EXPECT_THAT(Attempt{}.run({ok_with_phone, last_word, frame}), ElementsAre("up", "ended 0"))
            << last_word;
    }
}

TEST(RelayWorker, BearsSilenceLongerOnceAccepted) {
    for (const auto& [says, limit] : {std::pair{hi, 12s}, {ok_alone, 65s}}) {
        Attempt attempt;
        attempt.run({says});
        // Some time passes between setting the deadline and measuring it, so the value lies just
        // under the limit. The 5 s of slack still tell 12 s from 65 s.
        EXPECT_LE(attempt.script.patience, limit);
        EXPECT_GT(attempt.script.patience, limit - 5s);
    }
}

TEST(RelayWorker, ShowsItsCredentialsOnceAndThenSendsInOrder) {
    Attempt attempt;
    // The script says hi twice, but the credentials are expected once. The keys stand in
    // alphabetical order, as the JSON is written out.
    Lines expected{R"({"calling":false,"fleet":true,"op":"iphone","rauth":"A","rid":"R"})",
                   R"({"calling":true,"op":"calling"})"};
    // Runs inside the worker's receive(), so the calling notice and all 5000 texts are handed over
    // during one silence and must still be heard in this order.
    attempt.script.at_silence = [&] {
        attempt.worker.set_calling(true);
        for (int number = 0; number < 5000; ++number) {
            expected.push_back(std::to_string(number));
            ASSERT_TRUE(attempt.worker.send({Kind::Text, expected.back()}));
        }
    };
    attempt.run({hi, ok_with_phone, hi});
    EXPECT_EQ(attempt.script.heard, expected);
}

TEST(RelayWorker, FollowsThreeRoutesAtMost) {
    Attempt attempt;
    // One script serves all the connections, since its position is kept from one open() to the
    // next. The first open and three routes make four; the last "legacy" is not followed. "legacy"
    // leads back to the configured host, without the pool parameter.
    attempt.run({route("relay-a.example.org"), route("legacy"), route("relay.example.org"), route("legacy")});
    EXPECT_THAT(attempt.script.opened,
                ElementsAre("backup.example.net/v1/ws?pool=1", "relay-a.example.org/v1/ws?pool=1",
                            "backup.example.net/v1/ws", "relay.example.org/v1/ws?pool=1"));
}

TEST(RelayHosts, OnlyThePrimarysSiblingsAreItsOwn) {
    EXPECT_TRUE(is_own_relay("relay-" + std::string(24, '7') + ".example.org", "relay.example.org"));
    // Refused in turn: 25 characters after the dash where 24 still pass, none at all, capitals, a
    // further label, another domain at the end, a missing dot, a missing "relay-" and an empty
    // host.
    for (const std::string& host :
         Lines{"relay-" + std::string(25, '7') + ".example.org", "relay-.example.org", "relay-EU.example.org",
               "relay-a.b.example.org", "relay-a.example.org.evil.net", "relay-aexample.org",
               "www.example.org", ""}) {
        EXPECT_FALSE(is_own_relay(host, "relay.example.org")) << host;
    }
}

TEST(Outgoing, DropsStaleAudioAndBoundsEachKindByItself) {
    Outgoing outgoing;
    // Audio stops at 64 packets, and that full share does not keep the large text out. The text
    // fills its own share to the last byte, so even a short one after it is refused.
    std::size_t packets = 0;
    while (outgoing.offer({Kind::Binary, "old"}, Instant{})) ++packets;
    EXPECT_EQ(packets, 64);
    const std::string large(Outgoing::max_control_bytes, 'x');
    EXPECT_TRUE(outgoing.offer({Kind::Text, large}, Instant{}));
    EXPECT_FALSE(outgoing.offer({Kind::Text, "more"}, Instant{}));

    // At 160 ms the audio is still fresh enough and goes first. One millisecond later the other 63
    // packets are stale and are passed over, so the text comes out and frees its share.
    EXPECT_EQ(outgoing.take(Instant{160ms})->data, "old");
    EXPECT_EQ(outgoing.take(Instant{161ms})->kind, Kind::Text);
    EXPECT_TRUE(outgoing.offer({Kind::Text, "more"}, Instant{}));
}

// Lets the manager start real workers, which run on their own thread and report through the queue.
// The waits between tries are measured on the simulated clock `now`, while events are awaited on
// the real one.
class Manager : public testing::Test {
protected:
    /// Runs the clock until a worker starts, and gives the time that took and the worker's host.
    std::string next_attempt(Lines says = {}) {
        // The socket of a worker refers to this script, so it may be replaced only after the
        // earlier worker has ended; the loop below sees to that.
        script = {.says = std::move(says)};
        const Instant began = now;
        const int before = workers;
        // The factory raises `workers`, which is how a start is noticed. Each further update is 1
        // s later, and after more than an hour without a start the answer is "none".
        for (manager.update(engine, now); workers == before; manager.update(engine, now)) {
            if ((now += 1s) > began + 1h) return "none";
        }
        while (true) {
            last = std::get<Msg::Relay>(queue.receive_until(Clock::now() + 30s).value());
            std::ignore = manager.event(last, engine, now);
            was_link = was_link || engine.link_facts().relay_link;
            if (std::holds_alternative<RelayEvent::Ended>(last.event)) break;
        }
        // The last letter is the first of the host opened: "4 s p" is a start on "primary" after 4
        // s.
        return fmt::format("{} s {}", (now - began) / 1s, script.opened.front().front());
    }

    void allow(bool on) {
        std::ignore = engine.handle(now_ms(), engine::In::Command{{{"cmd", "internet"}, {"on", on}}});
    }

    engine::Engine engine = engine::Engine::start({}, paired_state(), now_ms()).engine;
    Script script;
    Queue queue;
    int workers = 0;
    // Declared after the script, the queue and the counter that its workers use, so it is
    // destroyed before them.
    RelayManager manager{
        {"primary", "backup"}, queue, [this] { return ++workers, std::make_unique<ScriptedSocket>(script); }};
    Instant now;
    Msg::Relay last;
    bool was_link = false;
};

TEST_F(Manager, BacksOffOnAlternatingHostsUntilThePhoneWasReached) {
    for (const auto* expected : {"4 s p", "2 s b", "4 s p", "8 s b", "16 s p", "32 s b", "64 s p"}) {
        EXPECT_EQ(next_attempt(), expected);
    }
    // The wait stays at 64 s instead of doubling to 128. This try reaches the phone, so the next
    // one comes after 2 s; the refusal with "off" then sets 300 s, though the hosts go on
    // alternating.
    EXPECT_EQ(next_attempt({ok_with_phone}), "64 s b");
    EXPECT_TRUE(was_link);
    EXPECT_FALSE(engine.link_facts().relay_link);

    EXPECT_EQ(next_attempt({R"({"op":"err","why":"off"})"}), "2 s p");
    EXPECT_EQ(next_attempt(), "300 s b");
}

TEST_F(Manager, SwitchingOffEndsTheTriesAndALateEventChangesNothing) {
    next_attempt();
    allow(false);
    EXPECT_EQ(next_attempt(), "none");
    allow(true);
    // The event carries the generation of a worker that is already over, so it must yield nothing
    // and leave the next try as it was.
    EXPECT_TRUE(manager.event({RelayEvent::Up{}, last.generation}, engine, now).empty());
    EXPECT_EQ(next_attempt(), "4 s b");
}

TEST_F(Manager, APairingNeverGoesToTheRelay) {
    script.says = {ok_with_phone};
    Channel<bool> silent;
    Channel<bool> sent;
    // Holds the worker inside receive() until the test has handed over its messages. Closing
    // `silent` tells the test that the script is used up, and closing `sent` lets the worker go
    // on.
    script.at_silence = [&] {
        silent.close();
        std::ignore = sent.receive();
    };
    manager.update(engine, now);
    manager.update(engine, now + 4s);
    std::ignore = silent.receive();
    for (const auto* text : {R"({"t":"pair"})", "junk", R"({"t":"hello"})"}) manager.control(bytes_of(text));
    sent.close();

    // The phone's arrival and the end of the run. Waiting for both keeps the test from reading
    // `heard` while the worker may still add to it.
    for (int event = 0; event < 2; ++event) ASSERT_TRUE(queue.receive_until(Clock::now() + 30s));
    EXPECT_THAT(script.heard, ElementsAre(R"({"d":{"t":"hello"},"op":"m"})"));
}

}  // namespace
}  // namespace kavex::app
