/*
 * Translates between the engine's commands and events and those of the local-network driver.
 * Commands go straight to the driver; its events come back through the queue, and the loop passes
 * them to to_input.
 */
#include "links/lan_link.hpp"

#include "kavex_base/overloaded.hpp"

namespace kavex::app {

using engine::LanCmd;
using engine::LanIn;

LanLink::LanLink(LinkChoice choice, lan::SnapshotSource network, Queue& queue) {
    // Without permission lan_ stays empty, which is what run checks before each command.
    if (!choice.lan) return;
    // The callback holds the queue by reference, so the queue must outlive this link.
    lan_.emplace([&queue](lan::Event event) { queue.post(std::move(event)); }, std::move(network));
}

void LanLink::run(LanCmd command) {
    if (!lan_) return;
    match(
        command, [this](LanCmd::Search& search) { lan_->search(search.key, search.last, search.net); },
        [this](LanCmd::Pair& pair) { lan_->pair(pair.addrs, pair.port); },
        [this](LanCmd::PairCode& code) { lan_->pair_code(code.skip, code.behind, code.last); },
        [this](LanCmd::Write& write) { lan_->write(std::move(write.frame)); },
        [this](LanCmd::SetVerified set) { lan_->set_verified(set.verified); },
        [this](LanCmd::Disconnect) { lan_->disconnect(); }, [this](LanCmd::Stop) { lan_->stop(); });
}

// Only a frame's bytes are moved out. The event itself stays with the caller, who must keep it
// alive while the engine handles the result.
LanIn LanLink::to_input(lan::Event& event) {
    return match(
        event,
        [](lan::Connected& link) -> LanIn {
            return LanIn::Connected{link.host, link.via, link.port, link.callback_port, link.hotspot};
        },
        [](lan::Closed& closed) -> LanIn { return LanIn::Closed{closed.reason}; },
        [](lan::Frame& frame) -> LanIn { return LanIn::Frame{std::move(frame.bytes)}; },
        [](lan::NotFound& round) -> LanIn { return LanIn::NotFound{round.note, round.diag}; },
        [](lan::Note& note) -> LanIn { return LanIn::Note{note.text}; });
}

}  // namespace kavex::app
