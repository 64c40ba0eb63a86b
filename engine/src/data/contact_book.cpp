#include "data/contact_book.hpp"

#include "kavex_engine/numbers.hpp"

namespace kavex::engine {

std::optional<std::string> ContactBook::name_of(std::string_view number, std::string_view cc) const {
    if (indexed_cc_ != cc) index_under(cc);
    const auto place = place_by_key_.find(normalize(number, cc));
    if (place == place_by_key_.end()) return std::nullopt;
    return contacts_[place->second].n;
}

void ContactBook::index_under(std::string_view cc) const {
    indexed_cc_ = cc;
    place_by_key_.clear();
    place_by_key_.reserve(contacts_.size());
    for (std::size_t place = 0; place < contacts_.size(); ++place) {
        for (const auto& [number, label] : contacts_[place].p) {
            if (!number.empty()) place_by_key_.try_emplace(normalize(number, cc), place);
        }
    }
}

}  // namespace kavex::engine
