// Hide items as the phone's messages carry them, which is not their saved form.

#include <algorithm>

#include "kavex_base/overloaded.hpp"
#include "kavex_base/text.hpp"

#include "data/gone.hpp"
#include "data/text_identity.hpp"

namespace kavex::engine::sms_state {
namespace {

Json row_json(const Row& row) {
    Json json{{"b", row.b}, {"ts", row.ts}, {"out", row.out ? 1 : 0}};
    if (!row.id.empty()) json.set("id", row.id);
    if (!row.num.empty() && !row.fp.empty()) json.set("num", row.num).set("fp", row.fp);
    return json;
}

Json cut_json(const Cut& cut) {
    return {{"p", cut.peer}, {"r", cut.row}, {"ts", cut.ts}, {"old", cut.old}};
}

Row row_from(const Json& json) {
    return {.b = json["b"].text(),
            .ts = json["ts"].as_int().value_or(0),
            .out = json["out"] == 1,
            .id = json["id"].text(),
            .num = json["num"].text(),
            .fp = json["fp"].text()};
}

Live live_from(const Json& json) {
    return {.id = json["id"].text(),
            .num = json["num"].text(),
            .fp = json["fp"].text(),
            .ts = json["ts"].as_int().value_or(0),
            .out = json["out"] == 1};
}

Cut cut_from(const Json& json) {
    return {.peer = json["p"].text(),
            .row = json["r"].as_int().value_or(0),
            .ts = json["ts"].as_int().value_or(0),
            .old = json["old"].as_int().value_or(0)};
}

}  // namespace

Json Live::json() const {
    return {{"id", id}, {"num", num}, {"fp", fp}, {"ts", ts}, {"out", out ? 1 : 0}};
}

Json hide_json(std::span<const Gone> items) {
    Json::Array rows;
    Json::Array live;
    Json::Array ids;
    Json::Array cuts;
    for (const Gone& item : items) {
        match(
            item, [&](const Row& row) { rows.push_back(row_json(row)); },
            [&](const Live& text) { live.push_back(text.json()); },
            [&](const Names& names) { ids.insert(ids.end(), names.begin(), names.end()); },
            [&](const Cut& cut) { cuts.push_back(cut_json(cut)); });
    }
    Json message{{"t", "sms_hide"}};
    if (!rows.empty()) message.set("rows", std::move(rows));
    if (!live.empty()) message.set("live", std::move(live));
    if (!ids.empty()) message.set("ids", std::move(ids));
    if (!cuts.empty()) message.set("cuts", std::move(cuts));
    return message;
}

std::vector<Gone> gone_from(const Json& message) {
    std::vector<Gone> items;
    for (const Json& json : message["rows"].items()) {
        Row row = row_from(json);
        if (row_key(row.b, row.ts)) items.emplace_back(std::move(row));
    }
    for (const Json& json : message["live"].items()) {
        Live live = live_from(json);
        if (!live.id.empty()) items.emplace_back(std::move(live));
    }
    if (Names names = ids_from(message["ids"]); !names.empty()) items.emplace_back(std::move(names));
    for (const Json& json : message["cuts"].items()) {
        Cut cut = cut_from(json);
        if (!cut.peer.empty() && cut.row >= 0 && cut.ts > 0 && cut.old > 0)
            items.emplace_back(std::move(cut));
    }
    return items;
}

Ids ids_from(const Json& ids) {
    Ids names;
    for (const Json& id : ids.items()) {
        if (!trim(id.text()).empty() && !is_row_id(id.text())) names.push_back(id.text());
    }
    return names;
}

Ids names_in(std::span<const Gone> items) {
    Ids all;
    for (const Gone& item : items) {
        match(
            item,
            [&](const Row& row) {
                if (auto key = row_key(row.b, row.ts)) all.push_back(std::move(*key));
                if (!row.id.empty()) all.push_back(row.id);
            },
            [&](const Live& text) { all.push_back(text.id); },
            [&](const Names& names) { all.insert(all.end(), names.begin(), names.end()); },
            [](const Cut&) {});
    }
    return all;
}

}  // namespace kavex::engine::sms_state
