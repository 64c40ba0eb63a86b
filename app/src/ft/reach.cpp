/*
 * Finds an address at which the phone's server answers. A pass starts one thread for each address
 * and takes the first success that they send into a channel. Passes repeat after a short pause
 * until one succeeds, the time is up or a stop comes.
 */
#include "reach.hpp"

#include <set>

#include <fmt/core.h>

#include "kavex_base/channel.hpp"
#include "kavex_base/text.hpp"
#include "kavex_base/thread_group.hpp"

#include "chan.hpp"

namespace kavex::app::ft {
namespace {

constexpr Duration first_connect_limit = 2500ms;
constexpr Duration later_connect_limit = 4s;
constexpr Duration handshake_allowance = 1s;
constexpr Duration between_passes = 500ms;

/// The address that answered, or else what went wrong with the others.
std::expected<std::string, std::string> try_all(const engine::FtServer& server, Duration limit,
                                                const std::stop_token& stop) {
    Channel<Outcome<std::string>> results;
    const std::stop_callback give_up{stop, [&] { results.close(); }};
    // Declared after `results`, which its threads use, and so destroyed before it.
    ThreadGroup attempts;
    for (const std::string& host : server.hosts) {
        const bool started = attempts.start("kavex-reach", [&](const std::stop_token& pass_over) {
            const auto chan = Chan::open(server, host, limit, pass_over);
            results.send(chan ? Outcome<std::string>{host} : Failure{chan.error()});
        });
        // The loop below expects one result for each address, so a thread that did not start needs
        // one too.
        if (!started) results.send(broken("no thread"));
    }

    std::set<std::string> failures;
    for (std::size_t heard = 0; heard < server.hosts.size(); ++heard) {
        // The wait begins anew for each result: with 2.5 s to connect, it lasts up to 3.5 s.
        const auto result = results.receive_for(limit + handshake_allowance);
        if (!result) break;
        if (*result) return **result;
        // Being a set, it names a reason once even if several addresses failed in the same way.
        failures.insert(result->error().text);
    }
    return std::unexpected{join(std::vector(failures.begin(), failures.end()), ", ")};
}

}  // namespace

Outcome<std::string> reach(const engine::FtServer& server, Duration limit, const std::stop_token& stop) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + limit;
    for (Duration connect_limit = first_connect_limit; !stop.stop_requested();
         connect_limit = later_connect_limit) {
        // With a `limit` of 3 s, the first pass allows 2.5 s to connect and later ones 3 s.
        const auto host = try_all(server, std::min(connect_limit, limit), stop);
        if (host) return *host;
        // No pass begins unless time is left after the pause. A stop is not reported as
        // unreachable, but leaves through the loop's condition.
        if (!stop.stop_requested() && Clock::now() + between_passes >= deadline) {
            return broken(fmt::format("unreachable ({})", host.error()));
        }
        sleep_for(stop, between_passes);
    }
    return stopped();
}

}  // namespace kavex::app::ft
