#pragma once

#include "data/samples.hpp"
#include "fixtures.hpp"

namespace kavex::engine::samples {

/// A paired engine, and the words for stories about texts.
struct TextStory : PairedEngine {
    /// Gives the id under which the text shows.
    std::string write(std::string_view body) {
        command({{"cmd", "send_sms"}, {"to", ann}, {"body", body}});
        return newest()["id"].text();
    }

    /// The phone's message for a text from Ann.
    [[nodiscard]] Json sms(std::string_view id, std::string_view body = "hello") const {
        return {{"t", "sms"}, {"id", id}, {"from", ann}, {"body", body}, {"ts", now}};
    }

    void send_list(std::string_view type, const Json::Array& rows) {
        phone.send({{"t", type}, {"v", "v:" + std::to_string(rows.size())}, {"pgs", 1}, {"list", rows}});
    }

    /// One key of every row of a view. The view "thread" is Ann's.
    [[nodiscard]] Json::Array column(std::string_view what, std::string_view key) const {
        Json::Array values;
        for (const Json rows = view(what, ann); const Json& row : rows.items()) values.push_back(row[key]);
        return values;
    }

    [[nodiscard]] Json newest() const {
        const Json texts = view("thread", ann);
        return texts.at(texts.items().size() - 1);
    }
};

}  // namespace kavex::engine::samples
