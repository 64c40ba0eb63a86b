#include <nlohmann/json.hpp>

#include "kavex_base/json.hpp"

namespace kavex {

/// Builds a value from the parser's events. Returning false from one of them refuses the text.
class Json::Builder {
public:
    explicit Builder(RepeatedKeys repeated) : repeated_(repeated) {}

    Json take() { return std::move(root_); }

    bool null() { return add(nullptr); }
    bool boolean(bool flag) { return add(flag); }
    bool number_integer(std::int64_t number) { return add(number); }
    bool number_unsigned(std::uint64_t number) { return add(number); }
    bool number_float(double number, const std::string& /*text*/) { return add(number); }
    // Copied, not moved: the parser's buffer may be far larger than this text.
    bool string(const std::string& text) { return add(text); }
    static bool binary(const nlohmann::json::binary_t& /*bytes*/) { return false; }

    bool start_array(std::size_t /*size*/) { return open(); }
    bool start_object(std::size_t /*size*/) { return open(); }

    bool key(const std::string& key) {
        open_.back().members.push_back({key, {}});
        return true;
    }

    bool end_array() { return add(close().items); }

    bool end_object() {
        Json object;
        object.assign_members(close().members, repeated_);
        return add(std::move(object));
    }

    static bool parse_error(std::size_t /*at*/, const std::string& /*token*/, const std::exception& /*why*/) {
        return false;
    }

private:
    /// An array or object that has not ended yet. It is an object once it has been given a key.
    struct Container {
        Array items;
        Object members;
    };

    bool open() {
        open_.emplace_back();
        return open_.size() <= max_depth;
    }

    Container close() {
        Container container = std::move(open_.back());
        open_.pop_back();
        return container;
    }

    bool add(Json value) {
        if (open_.empty()) {
            root_ = std::move(value);
        } else if (open_.back().members.empty()) {
            open_.back().items.push_back(std::move(value));
        } else {
            open_.back().members.back().value = std::move(value);
        }
        return true;
    }

    RepeatedKeys repeated_;
    std::vector<Container> open_;
    Json root_;
};

std::optional<Json> Json::parse(std::string_view text, RepeatedKeys repeated) {
    // The library would skip a byte-order mark, and take a NUL for the end of the text.
    if (text.starts_with("\xEF\xBB\xBF") || text.contains('\0')) return std::nullopt;
    Builder builder{repeated};
    if (!nlohmann::json::sax_parse(text.begin(), text.end(), &builder)) return std::nullopt;
    return builder.take();
}

}  // namespace kavex
