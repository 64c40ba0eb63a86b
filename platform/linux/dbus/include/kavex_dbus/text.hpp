#pragma once

#include <string>
#include <string_view>

/// Makes anybody's text fit for the bus and for the programs that display it.
namespace kavex::dbus {

/// Valid UTF-8 without NUL, which would cut a C string short.
std::string plain_text(std::string_view text);

/// The same, for a field that is read as mark-up.
std::string markup_text(std::string_view text);

/// The same, for a menu, where an underscore would mark the next letter as a key.
std::string menu_text(std::string_view text);

}  // namespace kavex::dbus
