#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "kavex_base/time.hpp"
#include "kavex_engine/out.hpp"

#include "engine/saved.hpp"

namespace kavex::engine {

/// What a step can report as changed. `CallTime` and `MissedClear` are signals with no view behind them.
enum class View {
    Link,
    Call,
    CallTime,
    Calls,
    Contacts,
    Threads,
    Thread,
    Missed,
    MissedClear,
    Files,
    Browse,
    Log,
    AdbQr,
};

/// What every family works with: the time of the current step, its outputs, the event log, and the
/// saved state.
class Step {
public:
    Step(Saved saved, Timestamp now) : saved_(std::move(saved)), now_(now) {}

    [[nodiscard]] Timestamp now() const { return now_; }
    /// Zero when the clock has been set back.
    [[nodiscard]] Duration since(Timestamp time) const { return elapsed(time, now_); }
    /// The deadline that lies `wait` ahead.
    [[nodiscard]] Timestamp in(Duration wait) const { return after(now_, wait); }
    /// False for a deadline that is not set.
    [[nodiscard]] bool reached(std::optional<Timestamp> deadline) const {
        return deadline && now_ >= *deadline;
    }

    void emit(Out out) { outs_.push_back(std::move(out)); }

    /// Each view goes out once, at the end of the step, in the order first marked.
    void changed(View view);
    void changed(std::initializer_list<View> views);

    /// Adds a line to the event log, as in "link: gone ({})". A peer's words are safe to pass.
    template <typename... Args>
    void note(fmt::format_string<Args...> format, Args&&... args) {
        add_note(fmt::vformat(format, fmt::make_format_args(args...)));
    }

    [[nodiscard]] const std::vector<std::string>& notes() const { return notes_; }

    /// Whoever changes the saved state calls `mark_dirty`, or `save_now` if it can't wait two seconds.
    [[nodiscard]] Saved& saved() { return saved_; }
    [[nodiscard]] const Saved& saved() const { return saved_; }
    [[nodiscard]] Stores& stores() { return saved_.stores; }
    [[nodiscard]] const Stores& stores() const { return saved_.stores; }
    [[nodiscard]] bool paired() const { return saved_.bridge_pub.has_value(); }

    void mark_dirty() { dirty_ = true; }
    void save_now();

    // Only for whoever drives the steps.
    void begin(Timestamp now) { now_ = now; }
    void save_if_dirty();
    [[nodiscard]] Outs finish();

private:
    void add_note(std::string_view text);

    Saved saved_;
    bool dirty_ = true;
    Timestamp last_save_at_ = 0;
    Timestamp now_;
    Outs outs_;
    std::vector<View> changed_views_;
    std::vector<std::string> notes_;
};

}  // namespace kavex::engine
