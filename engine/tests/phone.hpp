#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "kavex_core/wire.hpp"
#include "kavex_engine/engine.hpp"

#include "../../core/tests/phone_side.hpp"

namespace kavex::engine {

/// The phone's end of a link, for tests. It seals, opens and records, and otherwise does only as told.
class Phone {
public:
    enum class Over { Lan, Bluetooth, Relay };

    static constexpr std::string_view address = "192.168.1.20";
    static constexpr std::uint16_t port = 47821;

    explicit Phone(std::function<void(const In&)> to_engine) : to_engine_(std::move(to_engine)) {}

    /// What a Bluetooth link carries in one value, both ways.
    std::size_t value_size = 182;
    /// What `serve` reports.
    Json device{{"t", "device"}, {"model", "Test phone"}, {"cc", "1"}};
    /// Every message from the engine, clear or opened, oldest first.
    std::vector<Json> heard;
    /// Every audio packet, opened.
    std::vector<Bytes> heard_audio;

    [[nodiscard]] std::vector<Json> all(std::string_view type) const {
        std::vector<Json> found;
        std::ranges::copy_if(heard, std::back_inserter(found), [&](const Json& m) { return m["t"] == type; });
        return found;
    }

    /// Null when there is none.
    [[nodiscard]] Json last(std::string_view type) const { return count(type) ? all(type).back() : Json(); }
    [[nodiscard]] std::size_t count(std::string_view type) const { return all(type).size(); }

    /// Goes all the way to an open gate.
    void connect(Over over = Over::Lan) {
        link_up(over);
        shake_hands();
        serve();
    }

    /// The relay is not opened through an input, so for it this only tells the phone.
    void link_up(Over over = Over::Lan, std::string via = "mdns", std::string_view host = address) {
        over_ = over;
        if (over == Over::Bluetooth) to_engine_(In::Connected{value_size});
        if (over == Over::Lan) to_engine_(LanIn::Connected{std::string{host}, std::move(via), port, 47823});
    }

    void shake_hands() { send_plain(keys_.answer(last("hello"), desktop_pub_)); }

    void serve() {
        send(device);
        send({{"t", "service"}, {"ok", true}});
    }

    void disconnect() {
        to_engine_(over_ == Over::Lan ? In{LanIn::Closed{"closed by phone"}} : In::Closed{});
    }

    void send(const Json& message) { send_plain(keys_.control(++counter_, message.dump())); }

    void send_bulk(const Json& message) {
        send_plain(keys_.bulk(++counter_, core::deflate(bytes_of(message.dump()))).set("z", 1));
    }

    void send_plain(const Json& message) {
        if (over_ == Over::Lan) {
            to_engine_(LanIn::Frame{to_bytes(bytes_of(message.dump()))});
            return;
        }
        auto frames = core::encode(message, value_size).value();
        for (Bytes& frame : frames) to_engine_(In::Control{std::move(frame)});
    }

    /// For `In::Audio` or `WifiIn::Audio`.
    [[nodiscard]] Bytes seal_audio(ByteView packet) {
        const auto counter = static_cast<std::uint32_t>(++counter_);
        return concat(
            {little_endian(counter), core::gcm_seal(keys_.sending, audio_from_phone, counter, packet)});
    }

    /// The text of its pairing QR code.
    [[nodiscard]] std::string qr_text(bool with_address = true) const {
        const std::string keys = b64(keys_.own.public_bytes()) + ":" + b64(ByteArray<16>{});
        return with_address ? fmt::format("bridgepair:lan1:{}:{}:{}", keys, port, address)
                            : "bridgepair:v1:" + keys;
    }

    /// Makes it another phone.
    void change_key() { keys_.own = core::KeyPair::generate(); }
    [[nodiscard]] core::Key shared_secret() const { return *keys_.own.ecdh(desktop_pub_); }

    /// Takes what is meant for the phone among the engine's outputs.
    void hear(const Out& out) {
        if (const auto* control = std::get_if<Out::Control>(&out)) hear_frame(control->bytes);
        if (const auto* write = std::get_if<LanCmd::Write>(std::get_if<Out::Lan>(&out)))
            hear_frame(write->frame);
        if (const auto* audio = std::get_if<Out::Audio>(&out)) hear_audio(audio->bytes);
        if (const auto* audio = std::get_if<WifiCmd::Audio>(std::get_if<Out::Wifi>(&out)))
            hear_audio(audio->bytes);
    }

private:
    static constexpr std::uint8_t control_to_phone = 1;
    static constexpr std::uint8_t audio_to_phone = 3;
    static constexpr std::uint8_t audio_from_phone = 4;

    void hear_frame(ByteView frame) {
        auto message = reassembler_.accept(Json::parse(text_of(frame)).value());
        if (!message) return;
        const Json& m = *message;
        if (m["t"] == "pair") desktop_pub_ = core::decode_pub(*unb64(m["pub"].text())).value();
        if (m["t"] == "x") {
            const auto plain =
                core::gcm_open(keys_.receiving, control_to_phone, *m["c"].as_int(), *unb64(m["d"].text()));
            message = Json::parse(text_of(plain.value()));
        }
        heard.push_back(message.value());
    }

    void hear_audio(ByteView sealed) {
        const auto counter = read_little_endian<std::uint32_t>(sealed);
        heard_audio.push_back(
            core::gcm_open(keys_.receiving, audio_to_phone, counter, sealed.subspan(sizeof counter)).value());
    }

    std::function<void(const In&)> to_engine_;
    Over over_ = Over::Lan;
    core::PhoneSide keys_;
    core::PublicKey desktop_pub_{};
    core::Reassembler reassembler_;
    int counter_ = 0;
};

}  // namespace kavex::engine
