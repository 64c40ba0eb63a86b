#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kavex_base/json.hpp"
#include "kavex_toast/toaster.hpp"

namespace kavex::desktop {

/// The words of the menu, the tooltip and the notifications, which the main page sends in the user's
/// language.
class Labels {
public:
    Labels() = default;
    /// From an object of texts.
    explicit Labels(Json texts);

    /// In English when the page sent none, or an empty one.
    std::string operator[](std::string_view key) const;

    /// With the number in place of the first "%1$s".
    [[nodiscard]] std::string with_n(std::string_view key, std::int64_t number) const;

    [[nodiscard]] toast::Labels toast_labels() const;

private:
    Json texts_;
};

}  // namespace kavex::desktop
