#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "kavex_base/json.hpp"
#include "kavex_desktop/web_window.hpp"

namespace kavex::desktop {

/// The commands that the pages may invoke. A command's effect runs only with arguments of the right
/// types, so it reads them without checking.
class CommandTable {
public:
    enum class Type { Text, OptionalText, Flag, Number, TextList, TextMap, Anything };

    struct Parameter {
        std::string_view key;
        Type type;
    };

    using Effect = std::function<void(const Json& arguments, const Reply& reply)>;

    /// A command that replies when it is ready.
    void add_async(std::string_view name, std::vector<Parameter> parameters, Effect effect);

    /// A command whose answer is what `effect` returns, or null.
    template <typename Function>
    void add(std::string_view name, std::vector<Parameter> parameters, Function effect) {
        add_async(name, std::move(parameters), [effect](const Json& arguments, const Reply& reply) {
            if constexpr (std::is_void_v<decltype(effect(arguments))>) {
                effect(arguments);
                reply(Json());
            } else {
                reply(Json(effect(arguments)));
            }
        });
    }

    void invoke(std::string_view name, const Json& arguments, const Reply& reply) const;

private:
    struct Command {
        std::vector<Parameter> parameters;
        Effect effect;
    };

    std::map<std::string_view, Command> commands_;
};

}  // namespace kavex::desktop
