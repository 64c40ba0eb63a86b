#include <array>
#include <cerrno>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "kavex_base/fd.hpp"
#include "kavex_base/text.hpp"
#include "kavex_lan/snapshot.hpp"

namespace kavex::lan {
namespace {

std::optional<pid_t> spawn(std::vector<std::string> command, const Fd& output) {
    std::vector<char*> arguments(command.size() + 1);
    std::ranges::transform(command, arguments.begin(), [](std::string& word) { return word.data(); });

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output.get(), STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int error = posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? std::optional{child} : std::nullopt;
}

bool ends_well(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// What the program printed; nothing at all when it is missing or fails.
std::string run_cmd(std::vector<std::string> command) {
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0) return {};
    const Fd output{ends[0]};
    const auto child = spawn(std::move(command), Fd{ends[1]});
    if (!child) return {};
    const auto printed = output.read_to_end();
    return ends_well(*child) && printed ? repair_utf8(*printed) : "";
}

std::vector<std::string_view> trimmed_lines(std::string_view text) {
    auto lines = split(text, '\n');
    std::ranges::transform(lines, lines.begin(), trim);
    return lines;
}

/// The trimmed rest of a line that begins with `label`.
std::optional<std::string_view> value_of(std::string_view line, std::string_view label) {
    if (!line.starts_with(label)) return std::nullopt;
    return trim(line.substr(label.size()));
}

/// "0xffffff00" or "255.255.255.0".
std::optional<Ipv4> parse_netmask(std::string_view text) {
    if (!text.starts_with("0x") && !text.starts_with("0X")) return Ipv4::parse(text);
    return parse_number<std::uint32_t>(text.substr(2), 16).transform([](auto bits) { return Ipv4{bits}; });
}

/// "inet 192.168.1.23 netmask 0xffffff00 broadcast 192.168.1.255"
void parse_inet_line(std::string_view line, Snapshot& snapshot) {
    const auto all = words(line);
    const auto address = all.size() >= 2 ? Ipv4::parse(all[1]) : std::nullopt;
    if (!address) return;
    std::optional<Ipv4> netmask;
    std::optional<Ipv4> broadcast;
    for (std::size_t i = 2; i + 1 < all.size(); ++i) {
        if (all[i] == "netmask") {
            if (const auto value = parse_netmask(all[++i])) netmask = value;
        } else if (all[i] == "broadcast") {
            if (const auto value = Ipv4::parse(all[++i])) broadcast = value;
        }
    }
    snapshot.add_address(*address, netmask, broadcast);
}

void parse_macos_ifconfig(std::string_view text, Snapshot& snapshot) {
    for (const auto line : trimmed_lines(text)) {
        if (line.starts_with("inet ")) parse_inet_line(line, snapshot);
    }
}

/// Gives the name of the route's interface.
std::optional<std::string> parse_macos_route(std::string_view text, Snapshot& snapshot) {
    std::optional<std::string> interface;
    for (const auto line : trimmed_lines(text)) {
        if (const auto gateway = value_of(line, "gateway:").and_then(Ipv4::parse))
            snapshot.set_gateway(*gateway);
        if (const auto name = value_of(line, "interface:"); name && !name->empty()) interface = *name;
    }
    return interface;
}

std::optional<std::string> parse_macos_ssid(std::string_view text) {
    for (const auto line : trimmed_lines(text)) {
        if (const auto name = value_of(line, "Current Wi-Fi Network:")) return clean_ssid(*name);
        const auto colon = line.find(':');
        if (colon != std::string_view::npos && trim(line.substr(0, colon)) == "SSID") {
            return clean_ssid(line.substr(colon + 1));
        }
    }
    return std::nullopt;
}

}  // namespace

Snapshot snapshot_from_programs() {
    Snapshot snapshot;
    parse_macos_ifconfig(run_cmd({"ifconfig"}), snapshot);
    const std::string interface =
        parse_macos_route(run_cmd({"route", "-n", "get", "default"}), snapshot).value_or("en0");
    snapshot.ssid = parse_macos_ssid(run_cmd({"networksetup", "-getairportnetwork", interface}));
    if (!snapshot.ssid) snapshot.ssid = parse_macos_ssid(run_cmd({"ipconfig", "getsummary", interface}));
    return snapshot;
}

}  // namespace kavex::lan
