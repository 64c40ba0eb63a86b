// What our own code adds to the two libraries on the way from the microphone to a packet.

#include "microphone.hpp"

#include <opus.h>

#include "kavex_audio/codec.hpp"

#include "formats.hpp"
#include "report.hpp"
#include "sounds.hpp"

namespace kavex::audio {
namespace {

constexpr int bitrate = 24000;
constexpr StreamConfig device{.rate = 48000, .channels = 2, .format = SampleFormat::F32};
// The number of device values that stand for one sample at call_rate, over both channels.
// Multiplying before dividing keeps the integer division from cutting the ratio short.
constexpr std::size_t values_a_sample = device.channels * device.rate / call_rate;

/// Both speak at once, so that neither library has an easy time.
struct Call {
    Samples played = long_speech();
    // Made from played, which therefore has to be declared first.
    Samples heard = echo_in_a_room(played);
    std::vector<float> delivered;

    Call() {
        for (std::size_t i = 0; i < heard.size(); ++i) {
            // The far speech backwards at half strength serves as the near speaker, a voice the
            // echo does not contain. The index counts down from the end of played, so heard must
            // not be longer.
            heard[i] = static_cast<Sample>(heard[i] + played[played.size() - 1 - i] / 2);
            // Repeating a sample fills both channels and raises the rate at once, since
            // neighbouring values in the interleaved data are all equal.
            delivered.insert(delivered.end(), values_a_sample, i16_to_f32(heard[i]));
        }
    }
};

// Runs the whole call through Microphone, which hands finished frames to the encoder. Encoder, tap
// and microphone are new on each run, so no run profits from what an earlier one adapted to.
void our_path(const Call& call) {
    auto encoder = OpusEncoder::create(bitrate).value();
    const auto tap = std::make_shared<FarTap>();
    Microphone microphone{device, tap,
                          [&](const Samples& frame, bool) { bench::keep(encoder.encode(frame)); }};
    // subspan does not shorten a block at the end, so the recordings must be whole multiples of
    // block_size.
    for (std::size_t at = 0; at < call.heard.size(); at += block_size) {
        // The far block goes in before the microphone block of the same moment, the same order as
        // in bare_libraries.
        tap->push(std::span{call.played}.subspan(at, block_size));
        microphone(std::as_bytes(
            std::span{call.delivered}.subspan(at * values_a_sample, block_size * values_a_sample)));
    }
}

// The baseline: the same samples through the echo canceller and Opus directly, already at
// call_rate and in one channel, so no conversion is timed.
void bare_libraries(const Call& call) {
    const Owned<::OpusEncoder, opus_encoder_destroy> encoder{
        opus_encoder_create(call_rate, 1, OPUS_APPLICATION_VOIP, nullptr)};
    // The same bitrate as in our_path, so that the encoder has comparable work on both sides.
    opus_encoder_ctl(encoder.get(), OPUS_SET_BITRATE(bitrate));
    Aec3 processor{call_rate};
    std::array<Sample, frame_size> frame{};
    std::array<unsigned char, OpusEncoder::max_packet_size> packet{};
    for (std::size_t at = 0; at < call.heard.size(); at += frame_size) {
        // The canceller works in blocks and Opus in frames. The two halves must fill the frame
        // before it is encoded, which takes a frame_size of twice block_size.
        for (const std::size_t half : {0UZ, block_size}) {
            processor.render(std::span{call.played}.subspan(at + half, block_size));
            bench::keep(processor.capture(std::span{call.heard}.subspan(at + half, block_size),
                                          std::span{frame}.subspan(half, block_size)));
        }
        bench::keep(opus_encode(encoder.get(), frame.data(), frame_size, packet.data(), packet.size()));
    }
}

}  // namespace
}  // namespace kavex::audio

int main() {
    using namespace kavex;
    // Built once, outside the race, so that making the sounds is not timed.
    const audio::Call call;
    // Without any speech both sides would loop over nothing and the comparison would mean nothing,
    // so it counts as a failure.
    if (call.played.empty()) return 1;
    bench::Report report;
    report.at_most(1.25, bench::race(
                             "microphone, 48 kHz stereo to Opus / bare AEC3 + Opus", 15,
                             [&] { audio::our_path(call); }, [&] { audio::bare_libraries(call); }));
    return report.exit_status();
}
