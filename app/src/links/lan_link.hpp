#pragma once

#include <optional>

#include "links/scan_schedule.hpp"
#include "queue.hpp"

namespace kavex::app {

/// The local-network link in the engine's terms. When it may not be used, it drops every command.
class LanLink {
public:
    LanLink(LinkChoice choice, lan::SnapshotSource network, Queue& queue);

    void run(engine::LanCmd command);

    /// Takes the content out of `event`, but leaves it a frame's receipt: keep it until the input is handled.
    [[nodiscard]] static engine::LanIn to_input(lan::Event& event);

private:
    std::optional<lan::Lan> lan_;
};

}  // namespace kavex::app
