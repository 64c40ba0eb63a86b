#include "engine/files/ft_line.hpp"

#include <utility>

namespace kavex::engine {

bool FtLine::count_off_late_answer() {
    if (stale_ == 0) return false;
    --stale_;
    return true;
}

void FtLine::refuse(std::string_view id, std::string_view why) {
    send({{"t", "ft_close"}, {"id", id}, {"ok", false}, {"why", why}});
}

void FtLine::close(std::string_view id, bool ok, std::uint64_t files, std::uint64_t bytes) {
    closes_.push_back({{"t", "ft_close"}, {"id", id}, {"ok", ok}, {"n", files}, {"bytes", bytes}});
    send_waiting_closes();
}

void FtLine::send_waiting_closes() {
    if (!ready()) return;
    for (const Json& message : std::exchange(closes_, {})) send(message);
}

void FtLine::forget() {
    stale_ = 0;
    closes_.clear();
}

}  // namespace kavex::engine
