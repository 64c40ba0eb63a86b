#pragma once

#include <string>
#include <vector>

#include "kavex_base/json.hpp"

namespace kavex::desktop {

/// The texts among an array's items.
inline std::vector<std::string> texts_in(const Json& array) {
    std::vector<std::string> texts;
    for (const Json& item : array.items()) {
        if (item.is_text()) texts.push_back(item.text());
    }
    return texts;
}

}  // namespace kavex::desktop
