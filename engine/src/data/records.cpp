#include "data/records.hpp"

#include "kavex_engine/ids.hpp"

namespace kavex::engine {

CallRow CallRow::from_json(const Json& row) {
    return {
        .id = row["id"].text(),
        .num = row["num"].text(),
        .name = row["name"].text().empty() ? std::nullopt : row["name"].as_text(),
        .kind = row["type"].as_int().value_or(0),
        .ts = row["ts"].as_int().value_or(0),
        .dur = row["dur"].as_int().value_or(0),
        .sim = row["sim"].as_int(),
    };
}

std::optional<Contact> Contact::from_json(const Json& row) {
    if (!row["p"].is_array()) return std::nullopt;
    Contact contact{.id = row["id"].text(), .n = row["n"].text()};
    for (const Json& entry : row["p"].items()) {
        if (entry.at(0).is_text()) contact.p.emplace_back(entry.at(0).text(), entry.at(1).text());
    }
    if (valid_hash(row["ph"].text())) contact.ph = row["ph"].text();
    return contact;
}

Json Contact::json() const {
    Json::Array numbers;
    numbers.reserve(p.size());
    for (const auto& [number, label] : p) numbers.push_back(Json::array({number, label}));
    return {{"id", id}, {"n", n}, {"p", std::move(numbers)}, {"ph", ph}};
}

SmsRow SmsRow::from_json(const Json& row) {
    return {
        .id = row["id"].text(),
        .num = row["num"].text(),
        .body = row["body"].text(),
        .ts = row["ts"].as_int().value_or(0),
        .sent = row["sent"].as_int().value_or(0),
        .out = row["out"] == true,
        .sim = row["sim"].as_int(),
        .dl = row["dl"].as_int(),
    };
}

}  // namespace kavex::engine
