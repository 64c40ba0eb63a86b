/*
 * Maps command names to effects and checks the arguments before an effect runs. An unknown name or
 * the first wrong argument is answered with an error, and the effect is then skipped.
 */
#include "command_table.hpp"

#include <algorithm>

#include <fmt/core.h>

namespace kavex::desktop {
namespace {

bool is_given(const CommandTable::Parameter& parameter, const Json& arguments) {
    using enum CommandTable::Type;
    const Json& value = arguments[parameter.key];
    switch (parameter.type) {
        case Text: return value.is_text();
        case OptionalText: return value.is_text() || value.is_null();
        case Flag: return value.as_bool().has_value();
        case Number: return value.as_number().has_value();
        case TextList: return value.is_array() && std::ranges::all_of(value.items(), &Json::is_text);
        case TextMap:
            return value.is_object() &&
                   std::ranges::all_of(value.members(), &Json::is_text, &Json::Member::value);
        // Needs only the key to be there, so a null value passes.
        case Anything: return arguments.contains(parameter.key);
    }
    std::unreachable();
}

}  // namespace

void CommandTable::add_async(std::string_view name, std::vector<Parameter> parameters, Effect effect) {
    // The map keeps a view of the name, so its characters must outlive the table. Adding a name
    // again replaces the earlier command.
    commands_[name] = {std::move(parameters), std::move(effect)};
}

void CommandTable::invoke(std::string_view name, const Json& arguments, const Reply& reply) const {
    const auto found = commands_.find(name);
    if (found == commands_.end()) return reply(std::unexpected{fmt::format("unknown command {}", name)});

    // A number given as the name for save_log yields "bad argument name for save_log". Undeclared
    // extra arguments pass unchecked.
    for (const Parameter& parameter : found->second.parameters) {
        if (is_given(parameter, arguments)) continue;
        return reply(std::unexpected{fmt::format("bad argument {} for {}", parameter.key, name)});
    }
    found->second.effect(arguments, reply);
}

}  // namespace kavex::desktop
