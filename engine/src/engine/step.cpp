#include "engine/step.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "kavex_base/log.hpp"
#include "kavex_base/record.hpp"
#include "kavex_base/text.hpp"

namespace kavex::engine {
namespace {

constexpr Logger logger{"kavex_engine::engine"};

constexpr auto save_interval = 2s;
constexpr std::size_t max_notes = 500;
constexpr std::ptrdiff_t notes_dropped_at_once = 100;
constexpr std::size_t max_note_length = 1000;  // characters

constexpr auto view_names = std::to_array<std::string_view>({
    "link",
    "call",
    "call_time",
    "calls",
    "contacts",
    "threads",
    "thread",
    "missed",
    "missed_clear",
    "files",
    "browse",
    "log",
    "adbqr",
});
static_assert(view_names.size() == std::to_underlying(View::AdbQr) + 1);

/// Notes quote peers, who must be able neither to forge a line of the log nor to flood it.
std::string as_one_line(std::string_view text) {
    std::u32string characters = to_chars(first_chars(text, max_note_length));
    std::ranges::replace_if(characters, is_control, U' ');
    return to_utf8(characters);
}

}  // namespace

void Step::changed(View view) {
    if (std::ranges::find(changed_views_, view) == changed_views_.end()) changed_views_.push_back(view);
}

void Step::changed(std::initializer_list<View> views) {
    for (const View view : views) changed(view);
}

void Step::add_note(std::string_view text) {
    notes_.push_back(as_one_line(text));
    logger.info("{}", notes_.back());
    if (notes_.size() > max_notes) notes_.erase(notes_.begin(), notes_.begin() + notes_dropped_at_once);
}

void Step::save_now() {
    emit(Out::Save{write_record(saved_)});
    dirty_ = false;
    last_save_at_ = now_;
}

void Step::save_if_dirty() {
    if (dirty_) save_now();
}

Outs Step::finish() {
    const bool clock_set_back = now_ < last_save_at_;
    if (clock_set_back || since(last_save_at_) >= save_interval) save_if_dirty();

    for (const View view : changed_views_) emit(Out::Changed{view_names[std::to_underlying(view)]});
    changed_views_.clear();
    return std::exchange(outs_, {});
}

}  // namespace kavex::engine
