#include "engine/files/where.hpp"

#include "kavex_base/base64.hpp"
#include "kavex_base/ipv4.hpp"
#include "kavex_base/text.hpp"

namespace kavex::engine {
namespace {

constexpr std::size_t max_hosts = 16;  // each is tried on a thread of its own

std::vector<std::string> read_hosts(const Json& list) {
    std::vector<std::string> hosts;
    for (const Json& item : list.items()) {
        if (hosts.size() == max_hosts) break;
        if (Ipv4::parse(item.text()) && std::ranges::count(hosts, item.text()) == 0)
            hosts.push_back(item.text());
    }
    return hosts;
}

}  // namespace

std::expected<Where, std::string_view> Where::read(const Json& message) {
    const auto key = to_array<32>(unb64_standard(trim(message["key"].text())).value_or(Bytes{}));
    const auto port = message["port"].as_int<std::uint16_t>().value_or(0);
    if (!key || port == 0) return std::unexpected{"an answer with no usable port or key"};

    Where where{
        .server = {.hosts = read_hosts(message["ip"]),
                   .port = port,
                   .id = message["id"].text(),
                   .key = *key,
                   .cipher = message["cph"].as_text().value_or("aes")},
        .path = message["path"].text(),
    };
    if (where.server.id.empty() || where.server.hosts.empty())
        return std::unexpected{"an answer with no address"};
    if (message["ssid"].is_text() && message["pass"].is_text()) {
        where.join = Hotspot{message["ssid"].text(), message["pass"].text()};
    }
    return where;
}

}  // namespace kavex::engine
