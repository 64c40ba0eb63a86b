#include "data/delete_queue.hpp"

#include <algorithm>

#include "kavex_base/overloaded.hpp"

#include "data/lists.hpp"
#include "data/text_identity.hpp"

namespace kavex::engine::sms_delete {
namespace {

constexpr std::size_t max_ops = 1000;
constexpr std::size_t max_live_per_op = 50;
constexpr std::ptrdiff_t max_in_flight = 2;
constexpr Duration lifetime = 7 * 24h;

/// The waits after the first, second, third and any later attempt.
using BackOff = std::array<Duration, 4>;
constexpr BackOff without_answer{20s, 20s, 15min, 30min};
constexpr BackOff after_passing_failure{1min, 5min, 15min, 30min};

Duration wait_after(const BackOff& waits, std::uint32_t attempts) {
    return waits[std::clamp<std::size_t>(attempts, 1, waits.size()) - 1];
}

Json message_for(const Op& op) {
    Json message = match(
        op.what,
        [](const Rows& rows) {
            Json::Array list;
            for (const auto& [row, ts, out] : rows)
                list.push_back({{"b", row}, {"ts", ts}, {"out", out ? 1 : 0}});
            return Json{{"rows", std::move(list)}};
        },
        [](const Live& texts) {
            Json::Array list;
            for (const auto& text : texts) list.push_back(text.json());
            return Json{{"live", std::move(list)}};
        },
        [](const Thread& thread) {
            return Json{{"thread", thread.peer}, {"up_row", thread.row}, {"up_ts", thread.ts}};
        });
    message.set("t", "sms_del").set("op", op.op);
    return message;
}

}  // namespace

std::vector<Target> single(const Text& text) {
    if (!text.on_phone()) return {};
    if (const auto row = sms_state::row_of(text))
        return {Rows{{std::string{*row}, text.date, !text.incoming}}};
    if (const auto live = sms_state::live_gone(text)) return {Live{*live}};
    return {};
}

std::vector<Target> thread(std::span<const Text> texts, std::string_view peer) {
    Thread logged{.peer = std::string{peer}};
    Live others;
    for (const Text& text : texts) {
        if (!text.on_phone()) continue;
        if (!sms_state::is_live(text)) {
            logged.row = std::max(logged.row, sms_state::row_number(text).value_or(0));
            logged.ts = std::max(logged.ts, text.date);
        } else if (auto live = sms_state::live_gone(text)) {
            others.push_back(std::move(*live));
        }
    }
    std::vector<Target> targets;
    if (logged.row > 0 && logged.ts > 0) targets.emplace_back(std::move(logged));
    std::ranges::move(chunks(std::move(others), max_live_per_op), std::back_inserter(targets));
    return targets;
}

void DeleteQueue::add(std::vector<Target> targets, Timestamp now, const IdMaker& make_id) {
    for (Target& target : targets)
        ops.push_back({.op = "d-" + make_id(), .what = std::move(target), .at = now});
    keep_last(ops, max_ops);
}

std::vector<Json> DeleteQueue::flush(Timestamp now) {
    std::erase_if(ops, [&](const Op& op) { return elapsed(op.at, now) > lifetime; });
    auto awaited = std::ranges::count_if(ops, [&](const Op& op) { return op.in_flight && op.due > now; });

    std::vector<Json> messages;
    for (Op& op : ops) {
        if (awaited >= max_in_flight) break;
        if (op.due > now) continue;
        op.in_flight = true;
        op.due = after(now, wait_after(without_answer, ++op.attempts));
        messages.push_back(message_for(op));
        ++awaited;
    }
    return messages;
}

Outcome DeleteQueue::on_done(std::string_view op, std::string_view why, Timestamp now) {
    const auto answered = std::ranges::find(ops, op, &Op::op);
    if (answered == ops.end()) return Outcome::NoSuchOp;
    if (why == "read_error" || why == "no_shell") {
        answered->in_flight = false;
        answered->due = after(now, wait_after(after_passing_failure, answered->attempts));
        return Outcome::Retry;
    }
    ops.erase(answered);
    return why == "refused" || why == "no_perm" ? Outcome::Refused : Outcome::Done;
}

void DeleteQueue::forget_sent() {
    for (Op& op : ops) {
        op.due = 0;
        op.attempts = 0;
        op.in_flight = false;
    }
}

}  // namespace kavex::engine::sms_delete
