#pragma once

#include <string>

#include <fmt/core.h>

#include "kavex_base/json.hpp"

#include "data/stores.hpp"

namespace kavex::bench {

/// The three lists of a well-used phone, as it sends them: 5,000 contacts, 1,000 texts in 300
/// conversations and 500 calls, or the given share of that.
struct FullPhone {
    static constexpr std::string_view cc = "1";
    static constexpr Timestamp now = 1'700'000'000'000;

    explicit FullPhone(int percent = 100) {
        const int people = 50 * percent;
        // A prime step spreads the names and the callers over the whole book.
        const auto someone = [&](int n) { return n * 7919 % people; };
        for (int n = 0; n < people; ++n) {
            contacts.push_back({{"id", std::to_string(n)},
                                {"n", fmt::format("Person Number {}", someone(n))},
                                {"p", Json::array({Json::array({number(n), "mobile"})})},
                                {"ph", fmt::format("{:032x}", n)}});
        }
        for (int n = 0; n < 10 * percent; ++n) {
            texts.push_back(
                {{"id", std::to_string(100'000 - n)},
                 {"num", number(someone(n % (3 * percent)))},
                 {"body", fmt::format("Text {}: running a little late, see you at the usual place", n)},
                 {"ts", before(now, n * 1h)},
                 {"out", n % 3 == 0}});
        }
        for (int n = 0; n < 5 * percent; ++n) {
            calls.push_back({{"id", std::to_string(100'000 - n)},
                             {"num", number(someone(n))},
                             {"type", 1 + n % 3},
                             {"ts", before(now, n * 1h)},
                             {"dur", n}});
        }
    }

    static std::string number(int person) { return fmt::format("+1 555 01{:05}", person); }

    void fill(engine::Stores& stores) const {
        stores.set_contacts("v", contacts, nullptr);
        stores.set_calls("v", calls, cc);
        stores.set_smslog("v", texts, {}, now, cc);
    }

    Json::Array contacts;
    Json::Array calls;
    Json::Array texts;
};

}  // namespace kavex::bench
