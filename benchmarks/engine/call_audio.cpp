// A step of call audio must not grow with the phone's data.

#include <cmath>

#include "kavex_base/fatal.hpp"
#include "kavex_base/record.hpp"

#include "../../engine/tests/rig.hpp"
#include "engine/saved.hpp"
#include "full_phone.hpp"
#include "report.hpp"

namespace kavex::engine {
namespace {

constexpr int rounds = 40;
constexpr int frames_a_round = 250;  // five seconds, so that a round would meet the periodic save
constexpr int frames_a_tick = 12;

In::Mic speech(int frame) {
    std::vector<std::int16_t> samples(320);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto time = static_cast<double>(frame * samples.size() + i);
        samples[i] = static_cast<std::int16_t>(6000 * std::sin(time / 9) * std::sin(time / 700));
    }
    return {std::move(samples)};
}

/// An engine in a call over Bluetooth, with all that the phone is going to say made beforehand.
class InCall : Rig {
public:
    explicit InCall(bool full_phone) {
        pair(Bluetooth);
        Saved state = read_record<Saved>(*saved).value();
        if (full_phone) bench::FullPhone{}.fill(state.stores);
        saved = write_record(state);
        start();
        phone.connect(Bluetooth);
        command({{"cmd", "dial"}, {"to", "555"}});

        // The phone will echo what it hears now.
        for (int frame = 0; frame < rounds * frames_a_round; ++frame) {
            feed(mic_.emplace_back(speech(frame)));
            packets_.emplace_back(In::Audio{phone.seal_audio(phone.heard_audio.back())});
        }
    }

    void talk() {
        for (int frame = 0; frame < frames_a_round; ++frame, ++next_) {
            now = after(now, 20ms);
            ensure(!engine->handle(now, mic_[next_]).empty(), "a frame is sent");
            ensure(!engine->handle(now, packets_[next_]).empty(), "a packet is played");
            if (frame % frames_a_tick == 0) bench::keep(engine->handle(now, In::Tick{}));
        }
    }

private:
    std::vector<In> mic_;
    std::vector<In> packets_;
    std::size_t next_ = 0;
};

}  // namespace
}  // namespace kavex::engine

int main() {
    using namespace kavex;
    engine::InCall full{true};
    engine::InCall empty{false};
    bench::Report report;
    report.at_most(1.2, bench::race(
                            "5 s of call audio, full phone against empty", engine::rounds,
                            [&] { full.talk(); }, [&] { empty.talk(); }));
    return report.exit_status();
}
