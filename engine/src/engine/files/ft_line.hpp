#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/bridge.hpp"
#include "engine/phone_channel.hpp"

namespace kavex::engine {

/// The talk with the phone's file service, which transfers and browsing share. Both ask with "ft_open",
/// one question at a time, and both are answered with "ft_where".
class FtLine {
public:
    static constexpr Duration answer_wait = 25s;

    FtLine(PhoneChannel& channel, const Bridge& bridge) : channel_(channel), bridge_(bridge) {}

    /// The phone takes files just now.
    [[nodiscard]] bool ready() const { return bridge_.offers("ft") && channel_.gate_open(); }

    void send(const Json& message) { channel_.send(message); }

    /// The "rq" of a new question.
    [[nodiscard]] std::uint32_t next_number() { return ++last_number_; }

    // Older phones don't number their answers, so the late ones can only be counted off.
    void give_up_question() { ++stale_; }
    /// True if an answer was still owed to a question that we gave up.
    [[nodiscard]] bool count_off_late_answer();

    /// Turns down an offer or an answer.
    void refuse(std::string_view id, std::string_view why);

    /// Reports the end of a run or a browse session, as soon as the phone can hear it.
    void close(std::string_view id, bool ok, std::uint64_t files, std::uint64_t bytes);
    void send_waiting_closes();

    /// The numbers go on, so that no answer to an old question fits a new one.
    void forget();

private:
    PhoneChannel& channel_;
    const Bridge& bridge_;

    std::uint32_t last_number_ = 0;
    std::uint32_t stale_ = 0;
    std::vector<Json> closes_;
};

}  // namespace kavex::engine
