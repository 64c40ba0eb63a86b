#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "phone.hpp"

namespace kavex::engine {

/// An engine and a phone in virtual time. It stands in for the runtime, and keeps what the engine puts out.
class Rig {
public:
    using enum Phone::Over;

    static constexpr Timestamp start_time = 1'700'000'000'000;
    static constexpr auto tick_interval = 250ms;

    Config config{
        .name = "Desk", .model = "Tower", .os = "Linux", .app = "1.0 linux", .folder = "/home/u/Kavex"};
    Timestamp now = start_time;
    std::optional<Engine> engine;
    Phone phone{[this](const In& input) { feed(input); }};
    bool phone_answers_pings = true;

    Outs outs;                         ///< Since the last `clear`.
    std::optional<std::string> saved;  ///< The last save.

    Rig() { start(); }

    /// A new engine from the last save, as after a crash. True when that save was found damaged.
    bool start() {
        auto started = Engine::start(config, saved, now);
        engine = std::move(started.engine);
        carry_out(std::move(started.outs));
        return started.saved_damaged;
    }

    /// The same after an orderly exit. The phone has yet to connect.
    void restart() {
        carry_out(engine->last_save());
        start();
    }

    /// Pairs by the phone's QR text, and goes on to an open gate.
    void pair(Phone::Over over = Lan) {
        command({{"cmd", "pair_text"}, {"text", phone.qr_text(over == Lan)}});
        phone.link_up(over);
        phone.send_plain({{"t", "pair_ok"}});
        phone.shake_hands();
        phone.serve();
    }

    void reconnect(Phone::Over over) {
        phone.disconnect();
        if (over == Relay) {
            command({{"cmd", "internet"}, {"on", true}});
            carry_out(engine->internet_open(now));
        }
        phone.connect(over);
    }

    void feed(const In& input) { carry_out(engine->handle(now, input)); }
    void command(Json json) { feed(In::Command{std::move(json)}); }

    /// Ticks on the way, and once more at the end.
    void advance(Duration time) {
        for (const Timestamp end = after(now, time); now < end;) {
            now = std::min(after(now, tick_interval), end);
            const std::size_t heard = phone.heard.size();
            feed(In::Tick{});
            const auto is_ping = [](const Json& message) { return message["t"] == "ping"; };
            if (phone_answers_pings && std::any_of(phone.heard.begin() + heard, phone.heard.end(), is_ping)) {
                phone.send({{"t", "pong"}});
            }
        }
    }

    /// Forgets the outputs and messages so far.
    void clear() {
        outs.clear();
        phone.heard.clear();
        phone.heard_audio.clear();
    }

    [[nodiscard]] Json view(std::string_view what, std::string_view arg = {}) const {
        return engine->view(what, arg);
    }
    [[nodiscard]] const std::vector<std::string>& notes() const { return engine->notes(); }
    [[nodiscard]] bool noted(std::string_view line) const { return std::ranges::count(notes(), line) > 0; }
    [[nodiscard]] Json saved_json() const { return Json::parse(saved.value()).value(); }

    /// The outputs of one case at any depth, such as `Out::Notify` or `FtCmd::Start`.
    template <typename Case>
    [[nodiscard]] std::vector<Case> emitted() const {
        std::vector<Case> found;
        for (const Out& out : outs) collect(out, found);
        return found;
    }

    /// The names in the `Out::Changed` so far.
    [[nodiscard]] std::vector<std::string_view> changed() const {
        std::vector<std::string_view> names;
        for (const auto& change : emitted<Out::Changed>()) names.push_back(change.name);
        return names;
    }

    void carry_out(Outs step) {
        for (Out& out : step) {
            if (const auto* save = std::get_if<Out::Save>(&out)) saved = save->text;
            phone.hear(out);
            outs.push_back(std::move(out));
        }
    }

private:
    template <typename Case, typename Value>
    static void collect(const Value& value, std::vector<Case>& found) {
        if constexpr (std::same_as<Value, Case>) {
            found.push_back(value);
        } else if constexpr (requires { typename Value::Variant; }) {
            std::visit([&](const auto& inner) { collect(inner, found); }, value);
        }
    }
};

}  // namespace kavex::engine
