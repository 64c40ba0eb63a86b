#pragma once

#include <map>
#include <string>

#include "data/records.hpp"

namespace kavex::engine::sms_state {

/// Names of texts that count for a quarter of an hour.
class Marks {
public:
    void put(const Ids& names, Timestamp now);
    [[nodiscard]] bool has(const Text& text, Timestamp now) const;

private:
    std::map<std::string, Timestamp> put_at_;
};

/// The texts just read or hidden. The phone may still deliver one of them live, and it is no news then.
struct Recent {
    Marks read_marks;
    Marks hidden_marks;

    void read(const Ids& names, Timestamp now) { read_marks.put(names, now); }
    void hidden(const Ids& names, Timestamp now) { hidden_marks.put(names, now); }
    void clear() { *this = {}; }
};

}  // namespace kavex::engine::sms_state
