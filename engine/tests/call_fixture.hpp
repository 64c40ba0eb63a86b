/*
 * Adds to the paired engine short ways to ring, dial, answer and exchange sound with the phone.
 */
#pragma once

#include "fixtures.hpp"

namespace kavex::engine {

struct CallFixture : PairedEngine {
    // In µ-law 0xFF decodes to 0 and 0x90 to 15996, far above the level that counts as audible.
    static constexpr std::byte ulaw_silence{0xFF};
    static constexpr std::byte ulaw_loud{0x90};

    void ring(std::string_view id = "c1") { phone.send({{"t", "ring"}, {"id", id}, {"num", "+15550100"}}); }
    void dial() { command({{"cmd", "dial"}, {"to", "+1 (555) 0100"}}); }

    void take_call() {
        ring();
        command({{"cmd", "answer"}});
    }

    /// A message about the current call.
    void phone_says(std::string_view type, Json more = {}) {
        // The id is read from the view, so a call, even an ended one, must be showing.
        phone.send(more.set("t", type).set("id", view("call")["id"]));
    }

    /// The phone's next 20 ms of sound, sealed.
    Bytes sound(std::byte level = ulaw_loud) {
        // 160 bytes of µ-law at 8 kHz last 20 ms. Each call uses up a sequence number, so a packet
        // that is made but never fed looks lost.
        const Bytes frame(160, level);
        return phone.seal_audio(concat({little_endian(next_seq++), core::voice_build(0, {&frame, 1})}));
    }

    void speak() { feed(In::Mic{std::vector<std::int16_t>(320, 1000)}); }

    [[nodiscard]] Json state() const { return view("call")["state"]; }

    std::uint16_t next_seq = 0;
};

}  // namespace kavex::engine
