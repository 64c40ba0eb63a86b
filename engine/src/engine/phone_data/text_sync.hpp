#pragma once

#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/bridge.hpp"
#include "engine/calls/calls.hpp"
#include "engine/phone_channel.hpp"
#include "engine/step.hpp"

namespace kavex::engine {

/// How far a deletion reaches.
enum class DeleteOn {
    ThisComputer,
    AllComputers,
    PhoneToo,
};

/// Reading and deleting texts, and keeping both in step with the user's other computers through the phone.
class TextSync {
public:
    TextSync(Step& step, PhoneChannel& channel, const Bridge& bridge, const Calls& calls)
        : step_(step), channel_(channel), bridge_(bridge), calls_(calls) {}

    // The user's commands. A text that is still going out can't be deleted.
    void read_thread(std::string_view peer);
    void delete_text(std::string_view id, DeleteOn reach);
    void delete_thread(std::string_view peer, DeleteOn reach);

    // The phone's messages.
    void on_sms_seen(const Json& message);
    void on_sms_hide(const Json& message);
    void on_sms_st_ok(const Json& message);
    void on_sms_del_done(const Json& message);

    /// Follows what the phone's device message offers.
    void on_device();
    /// A new session repeats whatever the old one may have lost.
    void on_gate_opened();
    void on_call_ended();
    void flush_when_due();

private:
    /// The id of each conversation's newest unread text, which is the one that its notification shows.
    using NewestUnread = std::map<std::string, std::string>;
    using Hides = std::vector<sms_state::Gone>;
    using Targets = std::vector<sms_delete::Target>;

    [[nodiscard]] bool sharing() const { return step_.stores().sms_state_offered; }
    [[nodiscard]] NewestUnread newest_unread() const;
    void texts_moved(const NewestUnread& before);
    void delete_here(std::span<const Text> texts, Hides hides, Targets targets);
    void confirm(const Json& message);
    void follow_deleting();
    void follow_sharing();
    void flush_sms_state();

    Step& step_;
    PhoneChannel& channel_;
    const Bridge& bridge_;
    const Calls& calls_;
    Timestamp next_flush_at_ = 0;
    Timestamp held_until_ = 0;
};

}  // namespace kavex::engine
