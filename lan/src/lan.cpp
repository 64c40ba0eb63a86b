#include "kavex_lan/lan.hpp"

#include "worker.hpp"

namespace kavex::lan {

Lan::Lan(EventSink events, SnapshotSource snapshot, SilenceLimits silence)
    : worker_(std::make_unique<Worker>(std::move(events), std::move(snapshot), silence)) {}

Lan::~Lan() = default;

void Lan::search(const core::Key& key, std::optional<core::Place> last, std::optional<core::BridgeNet> net) {
    worker_->post(Search{key, std::move(last), std::move(net)});
}

void Lan::pair(std::vector<std::string> addrs, std::uint16_t port) {
    worker_->post(Pair{std::move(addrs), port});
}

void Lan::pair_code(Places skip, Places behind, std::optional<core::Place> last) {
    worker_->post(PairCode{std::move(skip), std::move(behind), std::move(last)});
}

void Lan::write(Bytes frame) {
    worker_->post(Write{std::move(frame)});
}

void Lan::set_verified(bool verified) {
    worker_->post(SetVerified{verified});
}

void Lan::disconnect() {
    worker_->post(Disconnect{});
}

void Lan::stop() {
    worker_->post(Stop{});
}

}  // namespace kavex::lan
