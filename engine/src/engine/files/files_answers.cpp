// "ft_where" answers a transfer's question, answers browsing's, comes too late for either, or ends one of
// them. This file tells which.

#include "engine/files/browse.hpp"
#include "engine/files/files.hpp"

namespace kavex::engine {
namespace {

// How long the worker tries for the phone's file server.
constexpr Duration reach_directly = 25s;
constexpr Duration reach_after_joining = 90s;  // the user has to change networks by hand

}  // namespace

void Files::on_where(const Json& message) {
    const std::string& id = message["id"].text();
    const auto err = message["err"].as_text();
    if (err && ends_offer_or_transfer(id, *err)) return;

    if (const auto rq = message["rq"].as_int<std::uint64_t>()) {
        if (asking() && !transfer_.pending && rq == transfer_.rq) return on_file_answer(message, true);
        if (!browse_.awaits(*rq)) return on_late_answer(message);
    }
    if (err && browse_.is_session(id)) return browse_.on_ended();
    if (browse_.asking() && (id.empty() || !is_current(id))) return browse_.on_answer(message);
    on_file_answer(message, false);
}

bool Files::ends_offer_or_transfer(const std::string& id, const std::string& err) {
    if (offer_ && offer_->id == id) {
        step_.note("files: the phone took its offer back ({})", err);
        offer_.reset();
        step_.changed(View::Files);
        return true;
    }
    if (id.empty() || !is_current(id)) return false;

    step_.note("files: the phone ended it ({})", err);
    if (asking()) {
        // No run has started, so none would report its end.
        transfer_.pending.reset();
        fail(err);
    } else {
        transfer_.err = err;
        step_.emit(FtCmd::Cancel{});
    }
    return true;
}

void Files::on_late_answer(const Json& message) {
    step_.note("files: a late answer to a question given up here");
    const std::string& id = message["id"].text();
    if (message["err"].is_text() || id.empty() || is_current(id) || browse_.is_session(id)) return;
    line_.refuse(id, "stopped");
}

void Files::on_file_answer(const Json& message, bool matched_by_number) {
    const std::string& id = message["id"].text();
    const auto err = message["err"].as_text();
    const bool for_an_offer = transfer_.recv && transfer_.picks.empty();

    if (!asking() || (for_an_offer && !err && id != transfer_.id)) {
        if (!err && !is_current(id)) close_stray_session(id);
        const bool was_late = !matched_by_number && line_.count_off_late_answer();
        if (asking() && !was_late) fail("offer_gone");
    } else if (err) {
        step_.note("files: the phone said {}", *err);
        fail(*err);
    } else if (auto where = Where::read(message)) {
        start_run(std::move(*where), message);
    } else {
        step_.note("files: {}", where.error());
        fail("bad_answer");
    }
}

void Files::close_stray_session(std::string_view id) {
    if (id.empty()) return;
    step_.note("files: an answer to no request of now, its session is closed");
    line_.refuse(id, "stopped");
}

void Files::start_run(Where where, const Json& message) {
    step_.note("files: path {} ({} address(es))", where.path, where.server.hosts.size());
    transfer_.id = where.server.id;
    transfer_.join = std::move(where.join);
    path_ = std::move(where.path);
    step_.emit(FtCmd::Start{
        .server = std::move(where.server),
        .files = transfer_.sends,
        .picks = transfer_.picks,
        .folder = folder_,
        .reach = transfer_.join ? reach_after_joining : reach_directly,
        .recv = transfer_.recv,
        .narrow = message["b5"] == false,
    });

    // A pause that came while we were asking found no run to pause.
    if (message["paused"] == true) transfer_.call_paused = true;
    if (transfer_.call_paused) {
        step_.emit(FtCmd::Pause{});
        return set_stage(FilesStage::Paused);
    }
    set_stage(transfer_.join ? FilesStage::Joining : FilesStage::Moving);
}

}  // namespace kavex::engine
