#include "engine/files/files.hpp"

#include <array>
#include <utility>

#include "engine/files/browse.hpp"

namespace kavex::engine {
namespace {

constexpr std::size_t max_files = 500;
constexpr std::size_t max_names_shown = 50;

constexpr std::uint64_t megabytes(std::uint64_t bytes) {
    return bytes / 1'000'000;
}

std::vector<FtFile> read_files(const Json& list) {
    std::vector<FtFile> files;
    for (const Json& item : list.items()) {
        const auto size = item["size"].as_int<std::uint64_t>();
        if (!item["path"].is_text() || !item["name"].is_text() || !size) continue;
        files.push_back({.path = item["path"].text(),
                         .name = item["name"].text(),
                         .mime = item["mime"].as_text().value_or("application/octet-stream"),
                         .size = *size});
        if (files.size() == max_files) break;
    }
    return files;
}

std::vector<FtItem> items_of(const auto& files) {
    std::vector<FtItem> items;
    items.reserve(files.size());
    for (const auto& file : files) items.push_back({file.name, file.size});
    return items;
}

}  // namespace

void Files::Transfer::list(std::vector<FtItem> items) {
    names = std::move(items);
    count = names.size();
    total = 0;
    for (const FtItem& item : names) total = saturating_add(total, item.size);
}

bool Files::busy() const {
    return stage_ != FilesStage::Idle && stage_ != FilesStage::Done && stage_ != FilesStage::Failed;
}

bool Files::is_current(std::string_view id) const {
    return busy() && id == transfer_.id;
}

void Files::set_stage(FilesStage stage) {
    stage_ = stage;
    since_ = step_.now();
    step_.changed(View::Files);
}

void Files::fail(std::string why) {
    failure_ = std::move(why);
    set_stage(FilesStage::Failed);
}

void Files::on_offer(const Json& message) {
    const auto id = message["id"].as_text();
    if (!id || (offer_ && offer_->id == id)) return;
    if (busy()) {
        step_.note("files: an offer while another transfer runs: told busy");
        return line_.refuse(*id, "busy");
    }
    if (offer_) {
        step_.note("files: a newer offer takes the waiting one's place");
        line_.refuse(offer_->id, "newer");
    }
    offer_ = Offer{.id = *id,
                   .count = message["cnt"].as_int<std::uint64_t>().value_or(0),
                   .size = message["size"].as_int<std::uint64_t>().value_or(0)};
    step_.note("files: the phone offers {} file(s), {} MB", offer_->count, megabytes(offer_->size));
    step_.emit(Out::Notify{.kind = "fileoffer"});
    step_.changed(View::Files);
}

void Files::accept() {
    const auto offer = std::exchange(offer_, std::nullopt);
    if (!offer) return;
    step_.changed(View::Files);
    if (busy() || !line_.ready()) return;

    transfer_ = {.id = offer->id, .recv = true, .total = offer->size, .count = offer->count};
    ask("recv");
    step_.note("files: take an offer, {} file(s), {} MB", transfer_.count, megabytes(transfer_.total));
}

void Files::decline() {
    const auto offer = std::exchange(offer_, std::nullopt);
    if (!offer) return;
    line_.refuse(offer->id, "declined");
    step_.note("files: an offer declined here");
    step_.changed(View::Files);
}

void Files::send(const Json& files) {
    auto sends = read_files(files);
    if (sends.empty() || busy()) return;
    if (!line_.ready()) {
        step_.note("files: the phone does not take files (no ft in its device message, or no open gate)");
        return fail("unavailable");
    }
    transfer_ = {.sends = std::move(sends)};
    transfer_.list(items_of(transfer_.sends));
    ask("send");
    step_.note("files: send, {} file(s), {} MB", transfer_.count, megabytes(transfer_.total));
}

void Files::take(std::vector<FtPick> picks) {
    if (busy()) return;
    transfer_ = {.recv = true};
    if (!line_.ready()) return fail("unavailable");

    transfer_.picks = std::move(picks);
    transfer_.list(items_of(transfer_.picks));
    ask("get");
    step_.note("files: take {} picked file(s), {} MB", transfer_.count, megabytes(transfer_.total));
}

void Files::ask(std::string_view kind) {
    transfer_.started = step_.now();
    transfer_.rq = line_.next_number();
    Json question{{"t", "ft_open"},         {"want", "wifi"},          {"kind", kind},
                  {"cnt", transfer_.count}, {"size", transfer_.total}, {"rq", transfer_.rq}};
    if (kind == "recv") question.set("id", transfer_.id);
    transfer_.pending = std::move(question);
    if (!browse_.asking()) release_question();
    set_stage(FilesStage::Asking);
}

void Files::release_question() {
    if (!transfer_.pending) return;
    line_.send(*std::exchange(transfer_.pending, std::nullopt));
    since_ = step_.now();
}

void Files::give_up_question() {
    const bool was_sent = !std::exchange(transfer_.pending, std::nullopt);
    if (was_sent) line_.give_up_question();
}

void Files::expire_question() {
    if (!asking() || step_.since(since_) <= FtLine::answer_wait) return;
    step_.note("files: no answer from the phone");
    give_up_question();
    fail("no_answer");
}

void Files::cancel() {
    if (!busy()) return;
    step_.emit(FtCmd::Cancel{});
    if (asking()) {
        give_up_question();
        set_stage(FilesStage::Idle);
    } else {
        transfer_.cancelled = true;  // the stage stays until the worker has cleared up
    }
}

void Files::reset() {
    if (stage_ == FilesStage::Done || stage_ == FilesStage::Failed) set_stage(FilesStage::Idle);
}

void Files::on_pause(const Json& message) {
    browse_.on_pause(message["id"].text());
    if (!is_current(message["id"].text())) return;
    transfer_.call_paused = true;
    step_.emit(FtCmd::Pause{});
    step_.note("files: paused, a call on the phone");
    if (stage_ == FilesStage::Moving) set_stage(FilesStage::Paused);
}

void Files::on_resume(const Json& message) {
    browse_.on_resume(message["id"].text());
    if (!is_current(message["id"].text())) return;
    transfer_.call_paused = false;
    step_.emit(FtCmd::Resume{});
    step_.note("files: the call is over, going on");
    if (stage_ == FilesStage::Paused) set_stage(FilesStage::Moving);
}

void Files::on(const FtIn::Answered& answered) {
    step_.note("files: the phone answered in {} ms", answered.took.count());
    if (stage_ != FilesStage::Joining) return;
    transfer_.join.reset();
    set_stage(transfer_.call_paused ? FilesStage::Paused : FilesStage::Moving);
}

void Files::on(const FtIn::Offer& offer) {
    transfer_.list(offer.items);
    step_.changed(View::Files);
}

void Files::on(const FtIn::Progress& progress) {
    if (!busy()) return;
    transfer_.progress.record(step_.now(), progress.moved, progress.done);
    step_.changed(View::Files);
}

void Files::on(const FtIn::Done& done) {
    if (stage_ == FilesStage::Idle) return;  // the run of a phone that has been forgotten

    const Progress& progress = transfer_.progress;
    const std::string id = std::exchange(transfer_.id, {});
    if (!id.empty()) line_.close(id, done.ok, progress.files_done(), progress.moved());
    step_.note("files: {} ({} of {} file(s), {} MB in {} s{})", done.ok ? "done" : "not finished",
               progress.files_done(), transfer_.count, megabytes(progress.moved()),
               step_.since(transfer_.started) / 1s, done.ok ? "" : ", " + done.why);

    transfer_.saved = done.saved;
    if (std::exchange(transfer_.cancelled, false)) return set_stage(FilesStage::Idle);
    if (done.ok) return set_stage(FilesStage::Done);
    fail(std::exchange(transfer_.err, std::nullopt).value_or(done.why));
}

void Files::on(const FtIn::Gone& gone) {
    step_.note("files: {} of the picked file(s) are no longer on the phone", gone.count);
    transfer_.gone = gone.count;
}

void Files::on(const FtIn::Note& note) {
    step_.note("files: {}", note.text);
}

void Files::after_input() {
    line_.send_waiting_closes();
    if (std::exchange(can_send_, line_.ready()) != line_.ready()) step_.changed(View::Files);
}

void Files::forget() {
    if (busy()) step_.emit(FtCmd::Cancel{});
    line_.forget();
    offer_.reset();
    transfer_ = {};
    path_.clear();
    set_stage(FilesStage::Idle);
}

Json Files::view() const {
    constexpr std::array stage_words{"idle", "asking", "joining", "moving", "paused", "done", "failed"};
    const Progress& progress = transfer_.progress;
    const auto& join = transfer_.join;
    const bool moving = stage_ == FilesStage::Moving;

    Json names = Json::array();
    for (const auto& [name, size] :
         std::span{transfer_.names}.first(std::min(transfer_.names.size(), max_names_shown))) {
        names.push({{"n", name}, {"s", size}});
    }
    Json saved = Json::array();
    for (const std::string& path : transfer_.saved) saved.push(path.substr(path.find_last_of("/\\") + 1));

    return {
        {"stage", stage_words[std::to_underlying(stage_)]},
        {"err", stage_ == FilesStage::Failed ? Json(failure_) : Json()},
        {"busy", busy()},
        {"can_send", line_.ready()},
        {"offer", offer_ ? Json{{"count", offer_->count}, {"size", offer_->size}} : Json()},
        {"recv", transfer_.recv},
        {"pick", !transfer_.picks.empty()},
        {"names", std::move(names)},
        {"total", transfer_.total},
        {"count", transfer_.count},
        {"moved", progress.moved()},
        {"done", progress.files_done()},
        {"percent", progress.percent_of(transfer_.total)},
        {"rate", moving ? progress.rate() : 0.0},
        {"eta", moving ? progress.seconds_until(transfer_.total) : std::nullopt},
        {"gone", transfer_.gone},
        {"saved", std::move(saved)},
        {"folder", folder_},
        {"path", path_},
        {"join", join ? Json{{"ssid", join->ssid}, {"pass", join->pass}} : Json()},
    };
}

}  // namespace kavex::engine
