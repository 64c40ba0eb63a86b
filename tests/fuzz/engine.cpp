// Lets a paired phone, the window and the workers say anything to the engine, in any order.
//
// An input is a script. The first character of a line says who acts, and a message is written as its name
// and then keys and values in turn, each value JSON or else a text: `pring id c1 num 555`.

#include <array>

#include "kavex_base/fatal.hpp"
#include "kavex_base/text.hpp"

#include "rig.hpp"

namespace kavex::engine {
namespace {

// After act has taken off the "p", `ring id c1 num 555` becomes {"t":"ring","id":"c1","num":555}:
// 555 is valid JSON and turns into a number, while c1 is not and stays a text.
Json message(std::string_view name_key, std::string_view line) {
    const std::string text = repair_utf8(line);
    const auto fields = split(text, ' ');
    Json json{{name_key, fields[0]}};
    // The index stands on the values and looks back for the key, so a last key without a value is
    // dropped.
    for (std::size_t i = 2; i < fields.size(); i += 2) {
        json.set(fields[i - 1], Json::parse(fields[i]).value_or(fields[i]));
    }
    return json;
}

// Missing or unsuitable fields fall back to 0 for "n" and 1 for "seq", so any line yields some
// event. "ok" counts only when it is the JSON value true.
In worker_event(const Json& json) {
    const auto number = json["n"].as_int<std::uint64_t>().value_or(0);
    const auto seq = json["seq"].as_int<std::uint32_t>().value_or(1);
    const bool flag = json["ok"] == true;
    const std::string& text = json["why"].text();
    // All the events are built from the same few fields, and the name then picks one. The offer
    // lists the same file twice, so that duplicates are met as well.
    const std::pair<std::string_view, In> events[] = {
        {"answered", FtIn::Answered{}},
        {"offer", FtIn::Offer{{{text, number}, {text, number}}}},
        {"progress", FtIn::Progress{number, seq}},
        {"done", FtIn::Done{text, {text}, flag}},
        {"items", FtIn::BrowseItems{{{.id = text, .size = number, .added = number}}, seq, flag}},
        {"failed", FtIn::BrowseFailed{text, seq}},
        {"closed", FtIn::BrowseClosed{text, text}},
        {"path", WifiIn::Answered{flag}},
        {"quiet", WifiIn::Quiet{}},
        {"checked", WifiIn::CheckDone{flag}},
    };
    for (const auto& [name, event] : events) {
        if (json["t"] == name) return event;
    }
    // An unknown name becomes sound from the microphone: 320 equal samples, with the number cut to
    // 16 bits, so 70000 gives 4464.
    return In::Mic{std::vector(320, static_cast<std::int16_t>(number))};
}

// Plays scripts against one engine. Pairing is done once in the constructor, and each play starts
// again from the state saved then.
class Stage : Rig {
public:
    Stage() {
        // The flags are set before pair(), so the pairing takes place with them in force.
        for (const char* flag : {"fc", "sd", "cs", "sh", "sdel", "ft", "lgr", "wvp"})
            phone.device.set(flag, 1);
        pair();
        paired_state_ = saved;
    }

    void play(std::string_view script) {
        // The clock and the saved state are put back before the engine starts, because the last
        // script may have changed both.
        now = start_time;
        saved = paired_state_;
        start();
        phone.connect();
        for (const std::string_view line : split(script, '\n')) {
            // An empty line has no first character to read, so it is skipped.
            if (!line.empty()) act(line.front(), line.substr(1));
        }
        // Whatever state the script has led to, its views must still be readable and its save must
        // load again.
        show_everything();
        reload();
        clear();
    }

private:
    void act(char who, std::string_view rest) {
        switch (who) {
            case 'p': phone.send(message("t", rest)); break;
            case 'u': phone.send_plain(message("t", rest)); break;
            case 'c': command(message("cmd", rest)); break;
            case 'w': feed(worker_event(message("t", rest))); break;
            case 'a': play_audio(phone.seal_audio(bytes_of(rest))); break;
            // "t1000" moves the clock on by 1000, a negative number moves it back, and a text that
            // is no number counts as 250.
            case 't': tick_after(Duration{parse_number<std::int32_t>(rest).value_or(250)}); break;
            case 'q': command({{"cmd", "pair_text"}, {"text", phone.qr_text()}}); break;
            case 'l': phone.link_up(Lan, repair_utf8(rest)); break;
            case 'd': phone.disconnect(); break;
            // The length of the rest picks the route: "n" is Lan, "nx" Bluetooth, "nxx" Relay, and
            // "nxxx" Lan again.
            case 'n': connect_anew(std::array{Lan, Bluetooth, Relay}[rest.size() % 3]); break;
            case 'r': reload(); break;
            // Unknown letters do nothing, so every input is a valid script.
            default: break;
        }
    }

    // The same sealed bytes arrive by both routes, so the engine also meets a repeat.
    void play_audio(const Bytes& sealed) {
        feed(In::Audio{sealed});
        feed(WifiIn::Audio{sealed});
    }

    /// The clock may also go back.
    void tick_after(Duration time) {
        now = after(now, time);
        feed(In::Tick{});
    }

    // Ends a pairing in progress and closes both links first. A script may have undone the
    // pairing, and then there is nothing to reconnect to: the phone pairs afresh and `over` is not
    // used.
    void connect_anew(Phone::Over over) {
        command({{"cmd", "pair_cancel"}});
        feed(LanIn::Closed{});
        feed(In::Closed{});
        engine->link_facts().paired ? reconnect(over) : pair();
    }

    void show_everything() const {
        for (const char* name :
             {"link", "call", "calls", "threads", "missed", "contacts", "files", "log", "browse", "adbqr"}) {
            ensure(Json::parse(view(name).dump()).has_value(), "a view is JSON");
        }
        // These two take an argument. Their content is not checked, only that they can be asked
        // for in any state.
        std::ignore = view("thread", "555");
        std::ignore = view("browse_items", "photo:0");
    }

    void reload() {
        // The last save is carried out first, so that start() loads the newest state and not an
        // older one.
        carry_out(engine->last_save());
        ensure(!start(), "what the engine saves, it can load");
    }

    // Taken right after the pairing in the constructor, and only read after that.
    std::optional<std::string> paired_state_;
};

}  // namespace
}  // namespace kavex::engine

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built at the first input and kept, so the cost of pairing is paid once and not for each
    // script.
    static kavex::engine::Stage stage;
    stage.play(kavex::text_of(std::as_bytes(std::span{data, size})));
    return 0;
}
