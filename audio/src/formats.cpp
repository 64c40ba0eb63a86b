/*
 * Converts between a device's interleaved bytes and mono floats. with_format turns the format
 * known at run time into a type with read and write, so each loop is written once and compiled for
 * three formats. The channel count must not be zero, and the format must pass is_supported,
 * because any other is handled as F32.
 */
#include "formats.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace kavex::audio {

namespace {

constexpr float full_scale = 32768;
constexpr int unsigned_zero = 32768;

struct F32 {
    using Value = float;
    // One NaN or infinity would spoil the whole frame's sum.
    static float read(Value value) { return std::isfinite(value) ? value : 0; }
    static Value write(float value) { return value; }
};

struct I16 {
    using Value = std::int16_t;
    static float read(Value value) { return i16_to_f32(value); }
    static Value write(float value) {
        // 1.0 would be 32768, one more than fits, so it becomes 32767; -1.0 fits exactly.
        return static_cast<Value>(std::clamp(value * full_scale, -full_scale, full_scale - 1));
    }
};

struct U16 {
    using Value = std::uint16_t;
    static float read(Value value) { return i16_to_f32(static_cast<Sample>(value - unsigned_zero)); }
    static Value write(float value) { return static_cast<Value>(I16::write(value) + unsigned_zero); }
};

auto with_format(SampleFormat format, auto work) {
    if (format == SampleFormat::I16) return work(I16{});
    if (format == SampleFormat::U16) return work(U16{});
    return work(F32{});
}

}  // namespace

std::string_view name_of(SampleFormat format) {
    // In the order of SampleFormat, whose value is the index.
    constexpr std::array names{"I8", "I16", "I32", "I64", "U8", "U16", "U32", "U64", "F32", "F64"};
    return names[std::to_underlying(format)];
}

bool is_supported(SampleFormat format) {
    return format == SampleFormat::I16 || format == SampleFormat::U16 || format == SampleFormat::F32;
}

std::vector<float> downmix(const StreamConfig& config, ByteView samples) {
    return with_format(config.format, [&]<typename Format>(Format) {
        typename Format::Value value{};
        const std::size_t count = samples.size() / sizeof value;
        std::vector<float> mono;
        mono.reserve(count / config.channels + 1);
        for (std::size_t first = 0; first < count; first += config.channels) {
            float sum = 0;
            // A cut-off last frame still counts, its missing channels as zeros: five stereo
            // samples give three values.
            for (std::size_t i = first; i < std::min(first + config.channels, count); ++i) {
                std::memcpy(&value, samples.data() + i * sizeof value, sizeof value);
                sum += Format::read(value);
            }
            mono.push_back(sum / static_cast<float>(config.channels));
        }
        return mono;
    });
}

std::size_t frames_in(const StreamConfig& config, std::size_t size) {
    return with_format(config.format, [&]<typename Format>(Format) {
        return size / sizeof(typename Format::Value) / config.channels;
    });
}

std::size_t upmix(const StreamConfig& config, std::span<const float> mono, std::span<std::byte> samples) {
    return with_format(config.format, [&]<typename Format>(Format) {
        typename Format::Value value{};
        std::size_t used = 0;
        for (std::size_t i = 0; i < samples.size() / sizeof value; ++i) {
            // Made once per frame and repeated for its other channels. Mono values a and b for
            // three stereo frames give a a b b 0 0, and 2 is returned.
            if (i % config.channels == 0) value = Format::write(used < mono.size() ? mono[used++] : 0);
            std::memcpy(samples.data() + i * sizeof value, &value, sizeof value);
        }
        return used;
    });
}

float i16_to_f32(Sample sample) {
    return static_cast<float>(sample) / full_scale;
}

Sample f32_to_i16(float value) {
    // clamp lets NaN through, and casting that to an integer is undefined.
    if (std::isnan(value)) return 0;
    // Scales by 32767 where i16_to_f32 divides by 32768, and cuts off the fraction: 1000 comes
    // back as 999.
    return static_cast<Sample>(std::clamp(value, -1.0F, 1.0F) * (full_scale - 1));
}

}  // namespace kavex::audio
