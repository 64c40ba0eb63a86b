#include "data/recent.hpp"

#include <algorithm>

#include "data/text_identity.hpp"

namespace kavex::engine::sms_state {
namespace {

constexpr Duration lifetime = 15min;

}  // namespace

void Marks::put(const Ids& names, Timestamp now) {
    std::erase_if(put_at_, [&](const auto& mark) { return elapsed(mark.second, now) > lifetime; });
    for (const std::string& name : names) {
        if (!name.empty()) put_at_[name] = now;
    }
}

bool Marks::has(const Text& text, Timestamp now) const {
    return std::ranges::any_of(names(text), [&](const std::string& name) {
        const auto mark = put_at_.find(name);
        return mark != put_at_.end() && elapsed(mark->second, now) <= lifetime;
    });
}

}  // namespace kavex::engine::sms_state
