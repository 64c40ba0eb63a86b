#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/records.hpp"

namespace kavex::engine {

/// The contacts, with an index of their numbers. Saved as the plain list.
class ContactBook {
public:
    ContactBook() = default;
    explicit ContactBook(std::vector<Contact> contacts) : contacts_(std::move(contacts)) {}

    [[nodiscard]] auto begin() const { return contacts_.begin(); }
    [[nodiscard]] auto end() const { return contacts_.end(); }
    [[nodiscard]] std::size_t size() const { return contacts_.size(); }
    [[nodiscard]] const std::vector<Contact>& saved() const { return contacts_; }

    /// The name of the first contact that holds the number. A withheld number has none.
    [[nodiscard]] std::optional<std::string> name_of(std::string_view number, std::string_view cc) const;

private:
    void index_under(std::string_view cc) const;

    std::vector<Contact> contacts_;
    // The keys depend on the country code, so the first lookup under a code makes them.
    mutable std::optional<std::string> indexed_cc_;
    mutable std::unordered_map<std::string, std::size_t> place_by_key_;
};

}  // namespace kavex::engine
