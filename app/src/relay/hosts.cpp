/*
 * Supplies the relay hosts set at build time and decides which other host names count as the
 * relay's own.
 */
#include "relay/hosts.hpp"

#include <algorithm>

#include "kavex_app/app_info.hpp"
#include "kavex_base/text.hpp"

namespace kavex::app {

RelayHosts RelayHosts::built_in() {
    return {.primary = KAVEX_RELAY_HOST, .backup = KAVEX_RELAY_BACKUP_HOST};
}

bool is_own_relay(std::string_view host, std::string_view primary) {
    constexpr std::string_view prefix = "relay-";
    constexpr std::size_t max_word_size = 24;
    if (host == primary) return true;

    // With primary `hub.test` the domain is `.test`: `relay-eu1.test` leaves `eu1` and passes,
    // while `relay-a.b.test` leaves `a.b` and fails on its dot.
    const std::size_t dot = primary.find('.');
    if (dot == std::string_view::npos) return false;
    const auto domain = primary.substr(dot);
    if (!host.starts_with(prefix)) return false;
    host.remove_prefix(prefix.size());
    if (!host.ends_with(domain)) return false;
    host.remove_suffix(domain.size());
    return !host.empty() && host.size() <= max_word_size &&
           std::ranges::all_of(host, [](char c) { return is_ascii_digit(c) || (c >= 'a' && c <= 'z'); });
}

}  // namespace kavex::app
