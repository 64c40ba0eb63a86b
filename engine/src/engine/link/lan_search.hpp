#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kavex_engine/in.hpp"

#include "engine/step.hpp"

namespace kavex::engine {

/// What we have learnt on the local network: where the phone is, why it was not found, and how long to
/// leave it alone after connections that came to nothing.
class LanSearch {
public:
    explicit LanSearch(Step& step) : step_(step) {}

    /// The latest connection, as the link reported it.
    [[nodiscard]] const LanIn::Connected& connection() const { return connection_; }
    /// Where that connection went, if it is a place worth going back to.
    [[nodiscard]] std::optional<core::Place> place() const;
    [[nodiscard]] std::uint32_t failures() const { return failures_; }
    [[nodiscard]] const std::optional<std::string>& refused() const { return refused_; }
    [[nodiscard]] const std::optional<core::NetDiag>& diag() const { return diag_; }

    [[nodiscard]] bool resting() const { return next_search_at_ && step_.now() < *next_search_at_; }
    /// True once, when a rest is over.
    [[nodiscard]] bool wake();
    void rest_until(Timestamp time) { next_search_at_ = time; }
    /// Looks for the paired phone, unless it is time to rest.
    void search(const std::optional<core::Key>& adv_key);

    void on_connected(const LanIn::Connected& connection);
    void on_not_found(const LanIn::NotFound& result);
    void on_lan_net(const Json& message);

    /// From now on the connection has failed unless it gives a session.
    void await_proof() { unproven_ = true; }
    void on_proven();
    void fail_if_unproven();
    /// `reason` is the phone's, when it refused us.
    void lan_failed(std::string_view reason);

    /// Lets bygones be bygones.
    void start_afresh();
    void drop_diagnosis() { diag_.reset(); }

private:
    Step& step_;
    LanIn::Connected connection_;
    bool unproven_ = false;
    std::uint32_t failures_ = 0;
    std::optional<Timestamp> next_search_at_;
    std::optional<std::string> refused_;
    std::optional<core::NetDiag> diag_;
};

}  // namespace kavex::engine
