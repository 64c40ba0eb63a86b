#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

/// What the pages may load: their own files, and two kinds of picture.
namespace kavex::desktop {

inline constexpr const char* page_scheme = "kavex";
inline constexpr const char* photo_scheme = "kavex-photo";
inline constexpr const char* thumb_scheme = "kavex-thumb";

struct WebResponse {
    struct Header {
        std::string name;
        std::string value;

        bool operator==(const Header&) const = default;
    };

    std::string content_type;
    std::vector<Header> headers;
    std::string body;
};

/// Answers one request, once. Nothing means "not found".
using Respond = std::function<void(std::optional<WebResponse>)>;

}  // namespace kavex::desktop
