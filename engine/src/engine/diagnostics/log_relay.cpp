/*
 * Carries this computer's log to the Android phone, one stage at a time. Either side can begin,
 * through offer() or an "lg_ask", and nothing is built until confirm(). The parcel then waits for
 * the phone's "lg_go", trickles out from tick(), and ends with "lg_end" and the phone's verdict.
 * Each change of stage goes through set_stage, which restarts the clock that most time limits use.
 * Messages other than "lg_ask" count only if they carry the current id_.
 */
#include "engine/diagnostics/log_relay.hpp"

#include <array>
#include <utility>

#include "kavex_engine/ids.hpp"

#include "engine/calls/calls.hpp"
#include "engine/calls/wifi_path.hpp"
#include "engine/link/link.hpp"

namespace kavex::engine {
namespace {

// The log trickles out, so that it never stands in the way of a text or a ring.
constexpr int parts_a_tick = 3;
constexpr std::size_t max_part_size = 360;

constexpr Duration offer_wait = 10s;
constexpr Duration confirm_wait_when_asked = 10min;
constexpr Duration confirm_wait_when_offered = 5min;
constexpr Duration go_wait = 90s;
constexpr Duration link_wait = 2min;
constexpr Duration sending_limit = 11min;
constexpr Duration done_wait = 6min;
constexpr Duration stop_repeated_within = 10min;
constexpr Duration progress_interval = 10s;

}  // namespace

void LogRelay::set_stage(Stage stage, Json detail) {
    stage_ = stage;
    detail_ = std::move(detail);
    since_ = step_.now();
    // Drops the parcel once no transfer is under way, so callers that report its position or
    // counts must read them before they change the stage.
    if (!under_way()) parcel_ = {};
    step_.changed(View::Log);
}

void LogRelay::send(std::string_view type, Json fields) {
    channel_.send(fields.set("t", type).set("id", id_));
}

void LogRelay::tell_stop() {
    send("lg_stop");
    // Remembered so that on_session_opened can repeat the stop, in case this one was lost with the
    // link.
    stopped_ = Stopped{id_, step_.now()};
}

std::string LogRelay::position() const {
    // Keeps the text sensible at both ends: an empty parcel reads "segment 1 of 1", and with 5
    // segments page 2 reads "segment 3 of 5" while page 5 stays at "segment 5 of 5".
    const std::size_t segments = std::max<std::size_t>(parcel_.segments(), 1);
    return fmt::format("segment {} of {}", std::min(parcel_.page() + 1, segments), segments);
}

void LogRelay::fail(std::string_view reason) {
    step_.note("WARN log relay: failed ({}) at {}", reason, position());
    tell_stop();
    set_stage(Stage::Failed);
}

void LogRelay::offer() {
    if (busy() || !can_offer()) return;
    // A fresh id makes on_message ignore late answers to an earlier exchange.
    id_ = hex_id(2);
    android_ = {};
    attached_at_.reset();
    send("lg_offer");
    step_.note("log relay: offered to the Android phone");
    set_stage(Stage::Asking);
}

void LogRelay::confirm() {
    if (stage_ != Stage::Confirm) return;
    started_ = step_.now();
    android_ = {};
    attached_at_.reset();
    went_ = false;
    // The bare yes goes out before the log is built; the second one adds the size and the number
    // of segments.
    send("lg_yes");

    // Takes the notes as they are now. Later ones, such as the start note below, are not in this
    // parcel.
    parcel_ = LogParcel{header(), step_.notes()};
    send("lg_yes", {{"size", parcel_.total()}, {"pgs", parcel_.segments()}});
    step_.note("log relay: start segments={} size={} B", parcel_.segments(), parcel_.total());
    set_stage(Stage::Waiting);
}

std::string LogRelay::header() const {
    const auto said = [&](std::string_view key) { return bridge_.device()[key].as_text().value_or("?"); };
    return fmt::format(
        "Kavex for Windows: log\n"
        "app: {}\n"
        "os: {}\n"
        "platform: windows\n"
        "kind: {}\n"
        "phase: {}, gate: {}, wifi path: {}\n"
        "bridge: model {} / os {}\n"
        "\n"
        "=== event log (oldest first) ===\n",
        identity_.config.app, identity_.config.os, identity_.peer_kind(), name_of(link_.phase()),
        channel_.gate_open(), wifi_.answered(), said("model"), said("os"));
}

void LogRelay::decline() {
    if (stage_ != Stage::Confirm) return;
    send("lg_no");
    step_.note("log relay: declined here");
    set_stage(Stage::Idle);
}

void LogRelay::cancel() {
    if (!busy()) return;
    // Both lines come before set_stage: the stop needs the current id, and the note reads the
    // parcel.
    tell_stop();
    step_.note("log relay: stopped here after {} of {} segments", parcel_.page(), parcel_.segments());
    set_stage(Stage::Idle);
}

void LogRelay::reset() {
    // Relies on the order of the stages: by the words in view(), done, kept, refused and failed
    // come last.
    if (stage_ >= Stage::Done) set_stage(Stage::Idle);
}

void LogRelay::on_message(const Json& message) {
    const std::string& type = message["t"].text();
    // Handled ahead of the id test, because a request brings its own new id.
    if (type == "lg_ask") return on_ask(message);
    if (message["id"].text() != id_) return;

    if (type == "lg_ok" && stage_ == Stage::Asking) {
        set_stage(Stage::Confirm, {{"name", message["name"].text()}, {"asked", false}});
    } else if (type == "lg_no" && busy()) {
        on_no(message);
    } else if (type == "lg_wait" && (stage_ == Stage::Waiting || stage_ == Stage::Sending)) {
        on_wait();
    } else if (type == "lg_go" && under_way()) {
        on_go(message);
    } else if (type == "lg_done" && busy()) {
        on_done(message);
    } else if (type == "lg_an" && (busy() || stage_ == Stage::Confirm)) {
        on_android_report(message);
    } else if (type == "lg_stop") {
        step_.note("log relay: the Android phone finished without this computer's log");
        set_stage(Stage::Idle);
    }
}

void LogRelay::on_ask(const Json& message) {
    if (message["id"].text().empty() || busy()) return;
    id_ = message["id"].text();
    step_.note("log relay: the Android phone asks for this computer's log");
    set_stage(Stage::Confirm, {{"name", message["name"].text()}, {"asked", true}});
    step_.emit(Out::Notify{.kind = "logask"});
}

void LogRelay::on_no(const Json& message) {
    step_.note("log relay: the Android phone does not take it now ({})", message["why"].text());
    set_stage(Stage::Refused, {{"why", message["why"].text()}});
}

void LogRelay::on_wait() {
    step_.note("log relay: waiting, a call on the Android phone");
    // tick() sends no parts in this stage.
    set_stage(Stage::Paused);
}

void LogRelay::on_go(const Json& message) {
    // The phone names the segment to go on from, and a missing number means the first. A number
    // past the end is cut to the end, so the parcel counts as sent and "lg_end" follows at once.
    parcel_.seek(message["pg"].as_int<std::size_t>().value_or(0));
    // Tells a later wait for a lost link from the first wait for the phone's go; tick() gives them
    // different limits.
    went_ = true;
    set_stage(Stage::Sending);
    end_if_all_sent();
}

void LogRelay::on_done(const Json& message) {
    // Composed first, since set_stage may clear the parcel whose counts it holds.
    const std::string summary = fmt::format("log relay: sent {} of {} in {} s parts={}", parcel_.page(),
                                            parcel_.segments(), step_.since(started_) / 1s, parcel_.parts());
    const std::string& code = message["code"].text();
    if (message["ok"] == true && !code.empty()) {
        step_.note("{}", summary);
        // A report that came earlier through "lg_an" with a verdict is kept; only without one does
        // this message stand in for it.
        if (!android_.ok.has_value()) android_ = {.ok = true, .code = code};
        attached_at_ = step_.now();
        set_stage(Stage::Done, {{"code", code}});
    } else if (message["why"] == "later") {
        step_.note("{} (kept on the Android phone until it is online)", summary);
        set_stage(Stage::Kept, {{"why", message["net"].text()}});
    } else {
        fail(fmt::format("the Android phone could not send it ({})", message["why"].text()));
    }
}

void LogRelay::on_android_report(const Json& message) {
    const Android report{message["ok"].as_bool(), message["code"].text(), message["why"].text()};
    // exchange() stores the new report and returns the old one, so a repeated report doesn't
    // refresh the view.
    if (std::exchange(android_, report) != report) step_.changed(View::Log);
}

void LogRelay::tick() {
    const Duration waited = step_.since(since_);
    switch (stage_) {
        case Stage::Asking:
            if (waited > offer_wait) fail("no answer to the offer");
            break;
        case Stage::Confirm:
            // A request from the phone may wait 10 minutes for the user, our own offer, already
            // accepted there, only 5.
            if (waited > (phone_asked() ? confirm_wait_when_asked : confirm_wait_when_offered))
                set_stage(Stage::Idle);
            break;
        case Stage::Waiting:
            // Before the first go the limit is 90 s; after a transfer has begun and lost its link
            // it is 2 minutes.
            if (!went_ && waited > go_wait) fail("the Android phone never said go");
            if (went_ && waited > link_wait) fail("the link did not come back");
            break;
        case Stage::Sending:
            // Measured from the user's consent, not from the last change of stage, so pauses and
            // lost links use up the eleven minutes too.
            if (step_.since(started_) > sending_limit) return fail("eleven minutes");
            // During a call no parts go out, but the limit above still runs.
            if (!calls_.live()) send_parts();
            note_progress();
            break;
        case Stage::Finishing:
            if (waited > done_wait) fail("no word from the Android phone after the last part");
            break;
        default: break;
    }
}

void LogRelay::send_parts() {
    const std::size_t budget = std::min(channel_.value_size(), max_part_size);
    const std::size_t percent = parcel_.percent();
    // The stage is tested on each round because end_if_all_sent() may leave Sending after any
    // part, and next_part must not be called on a parcel that is all sent.
    for (int sent = 0; sent < parts_a_tick && stage_ == Stage::Sending; ++sent) {
        const auto part = parcel_.next_part(id_, budget);
        if (!part) return fail(fmt::format("a {} B value carries no part", budget));
        channel_.send(*part);
        end_if_all_sent();
    }
    if (parcel_.percent() != percent) step_.changed(View::Log);
}

void LogRelay::end_if_all_sent() {
    if (!parcel_.all_sent()) return;
    // "cnt" covers every part sent, including those repeated after a seek, so it can exceed the
    // number of distinct pieces.
    send("lg_end", {{"pgs", parcel_.segments()}, {"cnt", parcel_.parts()}});
    set_stage(Stage::Finishing);
}

void LogRelay::note_progress() {
    // send_parts may just have finished or failed, hence the new look at the stage.
    if (stage_ != Stage::Sending || step_.since(noted_at_) < progress_interval) return;
    noted_at_ = step_.now();
    step_.note("log relay: {} s, {}% ({})", step_.since(started_) / 1s, parcel_.percent(), position());
}

void LogRelay::after_input() {
    // Compares the answer from the previous input with the current one, as it can change without a
    // change of stage here.
    if (std::exchange(can_offer_, can_offer()) != can_offer()) step_.changed(View::Log);
}

void LogRelay::on_link_lost() {
    // A relay that is already waiting is left alone, so a second drop doesn't restart its time
    // limit.
    if (under_way() && stage_ != Stage::Waiting) {
        step_.note("log relay: the link dropped at {}, waiting for it", position());
        // Goes back to the start of the current segment, which has to be sent whole again;
        // finished segments stay behind it.
        parcel_.seek(parcel_.page());
        set_stage(Stage::Waiting);
    } else if (stage_ == Stage::Asking || (stage_ == Stage::Confirm && !phone_asked())) {
        set_stage(Stage::Idle);
    }
}

void LogRelay::on_session_opened() {
    // Taken out at once, so a stop is repeated for one session at most. It is withheld after 10
    // minutes, or if a busy relay is using the same id again.
    const auto stopped = std::exchange(stopped_, std::nullopt);
    if (!stopped || step_.since(stopped->at) >= stop_repeated_within || (busy() && stopped->id == id_))
        return;
    channel_.send({{"t", "lg_stop"}, {"id", stopped->id}});
}

Json LogRelay::Android::view() const {
    // An empty optional doesn't equal false, so a report without a verdict falls through to
    // "sending".
    if (ok == false) return {{"state", "waits"}, {"why", why}};
    if (!ok.has_value() || code.empty()) return {{"state", "sending"}};
    return {{"state", "sent"}, {"code", code}};
}

Json LogRelay::view() const {
    // Indexed by the stage's number, so the words must stay in the order of the enum.
    constexpr std::array stage_words{"idle",      "asking", "confirm", "waiting", "sending", "paused",
                                     "finishing", "done",   "kept",    "refused", "failed"};
    return {
        {"stage", stage_words[std::to_underlying(stage_)]},
        {"detail", detail_},
        {"percent", stage_ == Stage::Done ? 100 : parcel_.percent()},
        {"android", android_.view()},
        {"started", started_},
        {"attached_at", attached_at_},
        {"can_offer", can_offer()},
        {"busy", busy()},
    };
}

}  // namespace kavex::engine
