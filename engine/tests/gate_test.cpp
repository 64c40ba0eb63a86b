/*
 * Checks what happens to messages that arrive after the handshake but before the phone says that
 * it serves. The fixture drops the paired link and builds a secure one without calling serve, so
 * the gate stays shut. Numbered messages leave a note once handled, and handled reads the numbers
 * back from the notes, which shows what was replayed and in which order.
 */
#include "fixtures.hpp"

namespace kavex::engine {
namespace {

/// Secure, but the phone has yet to say that it serves.
struct ClosedGate : PairedEngine {
    ClosedGate() {
        phone.disconnect();
        phone.link_up();
        phone.shake_hands();
        clear();
    }

    /// A message that has to wait, and that shows in the notes once it is handled.
    void send_numbered(int number) {
        phone.send({{"t", "busy_elsewhere"}, {"what", std::to_string(number)}});
    }

    [[nodiscard]] std::vector<int> handled() const {
        std::vector<int> numbers;
        for (const std::string& note : notes()) {
            // The number is the text after the note's first space; stoi skips that space and stops
            // at the next word.
            if (note.ends_with("holds the call)")) numbers.push_back(std::stoi(note.substr(note.find(' '))));
        }
        return numbers;
    }
};

TEST_F(ClosedGate, TheFirstFiftyWaitAndThoseStillFreshAreReplayedInOrder) {
    for (int number = 1; number <= 48; ++number) send_numbered(number);
    advance(1ms);
    for (const int number : {49, 50, 51}) send_numbered(number);
    // A ping does not wait at the gate but is answered straight away, here with a null ts because
    // it had none.
    phone.send({{"t", "ping"}});
    EXPECT_EQ(phone.last("pong"), (Json{{"t", "pong"}, {"ts", nullptr}}));
    EXPECT_THAT(handled(), IsEmpty());

    // The first 48 are now exactly 15 seconds old and count as stale; 49 and 50 are a millisecond
    // younger. Number 51 found the queue full and was never kept.
    now = after(now, 14'999ms);
    phone.serve();
    EXPECT_THAT(handled(), ElementsAre(49, 50));
}

TEST_F(ClosedGate, NothingWaitsForAPhoneThatDoesNotServeOrIsGone) {
    send_numbered(1);
    // A refusal throws away what was waiting, and number 2 after it is not kept either.
    phone.send({{"t", "service"}, {"ok", false}});
    send_numbered(2);
    phone.send({{"t", "service"}});
    phone.serve();
    phone.send({{"t", "service"}});
    // Number 3 is neither handled on arrival nor carried over to the next link.
    send_numbered(3);
    reconnect(Lan);
    EXPECT_THAT(handled(), IsEmpty());
}

TEST_F(ClosedGate, ACallThatEndedWhileItsRingWaitedIsMissedOnce) {
    for (int repeat = 0; repeat < 2; ++repeat) phone.send({{"t", "ring"}, {"id", "c1"}, {"num", "555"}});
    // With the rings this fills the queue before the call ends, and the end must take effect all
    // the same.
    for (int number = 0; number < 50; ++number) send_numbered(number);
    phone.send({{"t", "end"}, {"id", "c1"}});
    phone.serve();

    EXPECT_EQ(view("call")["state"], "ended");
    // The ring came twice, yet the call is counted once.
    EXPECT_EQ(view("missed"), 1);
    EXPECT_THAT(emitted<Out::Notify>(), SizeIs(2));
}

TEST_F(ClosedGate, AFailedCallDoesNotKeepTheNextOneFromRinging) {
    phone.send({{"t", "ring"}, {"id", "c1"}});
    // The failure has to reach the ring of c1 that is still waiting; replayed, it would occupy the
    // line when c2 rings.
    phone.send({{"t", "call_failed"}, {"id", "c1"}});
    phone.send({{"t", "ring"}, {"id", "c2"}});
    phone.serve();
    EXPECT_EQ(view("call")["id"], "c2");
    EXPECT_EQ(view("call")["state"], "ringing");
}

}  // namespace
}  // namespace kavex::engine
