#pragma once

#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "kavex_base/record.hpp"

#include "data/stores.hpp"
#include "data/text_identity.hpp"

/// Small makers of texts and rows. Unless a test says otherwise they all belong to Ann.
namespace kavex::engine::samples {

inline constexpr std::string_view cc = "1";
inline const std::string ann = "+1 555 0100";
inline const std::string ann_at_home = "0555-0100";
inline const std::string ann_key = "5550100";
inline const std::string bob = "+44 20 7946";
inline constexpr Timestamp noon = 1'700'000'000'000;

inline Json parsed(std::string_view text) {
    return Json::parse(text).value();
}

inline Text received(std::string id, std::string body, Timestamp date = noon) {
    return {.id = std::move(id), .peer = ann, .body = std::move(body), .date = date, .incoming = true};
}

inline Text written(std::string id, std::string body, Status status, Timestamp date = noon) {
    return {.id = std::move(id), .peer = ann, .body = std::move(body), .date = date, .status = status};
}

inline Text logged(int row, std::string body, Timestamp date = noon) {
    Text text = received("b" + std::to_string(row), std::move(body), date);
    text.bridge_id = std::to_string(row);
    return text;
}

inline Json row_in(int row, std::string_view body, Timestamp ts = noon) {
    return {{"id", std::to_string(row)}, {"num", ann_at_home}, {"body", body}, {"ts", ts}};
}

inline Json row_out(int row, std::string_view body, Timestamp ts = noon) {
    return row_in(row, body, ts).set("out", true);
}

/// Takes in a list that holds the phone's whole log, and gives the number of rows left out.
inline std::size_t take_log(Stores& stores, const Json::Array& rows, LogOptions options = {}) {
    return stores.set_smslog("v:" + std::to_string(rows.size()), rows, options, noon, cc);
}

inline Ids ids_of(const std::vector<Text>& texts) {
    Ids ids;
    for (const Text& text : texts) ids.push_back(text.id);
    return ids;
}

/// Gives "1", "2", "3" and so on.
inline IdMaker counting_ids() {
    return [count = 0]() mutable { return std::to_string(++count); };
}

template <typename T>
T saved_and_loaded(const T& value) {
    return read_record<T>(write_record(value)).value();
}

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

}  // namespace kavex::engine::samples
