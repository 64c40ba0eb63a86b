#include "schemes.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "assets.hpp"

namespace kavex::desktop {
namespace {

std::string name_in(std::string_view path) {
    return std::string{path.substr(std::min(path.find_first_not_of('/'), path.size()))};
}

/// An address writes the id "i:12" as "i-12".
std::string item_id_in(std::string_view path) {
    std::string id = name_in(path);
    if (const auto dash = id.find('-'); dash != std::string::npos) id[dash] = ':';
    return id;
}

std::optional<WebResponse> picture(const std::optional<Bytes>& jpeg, const char* caching) {
    if (!jpeg) return std::nullopt;
    return WebResponse{"image/jpeg", {{"cache-control", caching}}, std::string{text_of(*jpeg)}};
}

/// Answers "not found" if it is dropped unanswered, as the work that was to answer may never run: no
/// thread to be had, or the program ending. A request left open would keep its picture loading for good.
class AnswerOnce {
public:
    explicit AnswerOnce(Respond respond) : respond_(std::move(respond)) {}
    AnswerOnce(AnswerOnce&& other) noexcept : respond_(std::exchange(other.respond_, nullptr)) {}
    AnswerOnce(const AnswerOnce&) = delete;
    AnswerOnce& operator=(const AnswerOnce&) = delete;
    AnswerOnce& operator=(AnswerOnce&&) = delete;
    ~AnswerOnce() {
        if (respond_) respond_(std::nullopt);
    }

    void operator()(std::optional<WebResponse> answer) {
        std::exchange(respond_, nullptr)(std::move(answer));
    }

private:
    Respond respond_;
};

}  // namespace

void Schemes::serve(std::string_view scheme, std::string_view path, Respond respond) const {
    if (scheme == thumb_scheme) {
        thumbnails.run(
            [&from = runtime, id = item_id_in(path)] { return picture(from.thumb(id), "no-store"); },
            AnswerOnce{std::move(respond)});
    } else if (scheme == photo_scheme) {
        respond(picture(runtime.photo(name_in(path)), "max-age=86400"));
    } else {
        respond(serve_asset(assets, path));
    }
}

}  // namespace kavex::desktop
