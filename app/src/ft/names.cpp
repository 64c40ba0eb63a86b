/*
 * Turns a name chosen by the phone into a free one in the file's own folder. `move_to_free_name`
 * cleans the name once, then tries numbered variants of it until a rename succeeds or fails for
 * another reason than a taken name. The system's refusal tells that a name is taken, as a check
 * beforehand could be outdated by the time of the rename.
 */
#include "names.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <fmt/core.h>
#include <unistd.h>

#include "kavex_base/fd.hpp"
#include "kavex_base/text.hpp"

namespace kavex::app::ft {
namespace {

// Both limits are needed, as 150 characters can take up to 600 bytes in UTF-8.
constexpr std::size_t max_characters = 150;
constexpr std::size_t max_bytes = 255;
constexpr std::u32string_view forbidden_characters = U"<>:\"|?*";
// Windows reserves these, whatever extension follows. They are in lower case because the name is
// lowered before the comparison.
constexpr auto device_names = std::to_array<std::string_view>(
    {"con", "prn", "aux", "nul", "com1", "com2", "com3", "lpt1", "lpt2", "lpt3"});

// A leading dot would hide the file, and Windows drops trailing dots and spaces. ".." becomes
// empty, and ".a.txt." becomes "a.txt".
std::string_view without_outer_spaces_and_dots(std::string_view text) {
    const auto first = text.find_first_not_of(" .");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" .") + 1 - first);
}

/// For file systems whose rename can't refuse: what it replaces is an empty file of our own.
IoResult<> reserve_and_rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (const auto reserved = Fd::open(to, O_WRONLY | O_CREAT | O_EXCL); !reserved) {
        return std::unexpected{reserved.error()};
    }
    if (::rename(from.c_str(), to.c_str()) == 0) return {};
    // Read before the unlink, which may change `errno`. The unlink then takes the empty
    // reservation away again.
    const auto error = last_error();
    ::unlink(to.c_str());
    return error;
}

IoResult<> rename_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    // EINVAL is the answer of a file system that does not support the flag.
    return errno == EINVAL ? reserve_and_rename(from, to) : last_error();
}

}  // namespace

std::string safe_name(std::string_view name) {
    // Either system's separator counts, so "../a\b.txt" becomes "b.txt". A name that ends in one
    // becomes empty, and then "file".
    if (const auto separator = name.find_last_of("/\\"); separator != std::string_view::npos) {
        name.remove_prefix(separator + 1);
    }
    auto characters = to_chars(without_outer_spaces_and_dots(name));
    std::ranges::replace_if(
        characters, [](char32_t each) { return is_control(each) || forbidden_characters.contains(each); },
        U'_');

    std::string safe = to_utf8(characters);
    if (safe.empty()) return "file";
    // Only the part before the first dot is compared: "CON.tar.gz" gives "con" and becomes
    // "_CON.tar.gz".
    if (std::ranges::count(device_names, to_ascii_lower(safe.substr(0, safe.find('.')))) > 0)
        safe.insert(0, "_");
    return std::string{first_chars(safe, max_characters)};
}

std::string numbered_name(std::string_view safe, std::size_t number) {
    const std::string suffix = number > 1 ? fmt::format(" ({})", number) : "";
    const std::size_t room = max_bytes - suffix.size();
    const std::string_view stem = safe.substr(0, safe.rfind('.'));
    // Without one character of its stem, the file would be hidden.
    const auto extension = first_bytes(safe.substr(stem.size()), room - first_chars(stem, 1).size());
    // The stem gives way first: number 2 takes 4 bytes and ".txt" another 4, which leaves 247 of
    // the 255 for the stem.
    return fmt::format("{}{}{}", first_bytes(stem, room - extension.size()), suffix, extension);
}

IoResult<std::filesystem::path> move_to_free_name(const std::filesystem::path& file, std::string_view name) {
    const std::string safe = safe_name(name);
    for (std::size_t number = 1;; ++number) {
        auto path = file.parent_path() / numbered_name(safe, number);
        const auto moved = rename_without_replacing(file, path);
        if (moved) return path;
        if (moved.error().kind != ErrorKind::AlreadyExists) return std::unexpected{moved.error()};
    }
}

}  // namespace kavex::app::ft
