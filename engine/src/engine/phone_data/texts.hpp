#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/bridge.hpp"
#include "engine/phone_channel.hpp"
#include "engine/step.hpp"

namespace kavex::engine {

/// Texts as they come and go: those written here until the phone has sent them, and those that the
/// phone receives or sends by itself.
class Texts {
public:
    Texts(Step& step, PhoneChannel& channel, const Bridge& bridge)
        : step_(step), channel_(channel), bridge_(bridge) {}

    /// Needs no link: the text waits up to two minutes for one.
    void send_text(std::string_view to, std::string body, std::optional<std::int64_t> sim);
    /// Writes a failed text anew.
    void retry(std::string_view id);

    void on_sms(const Json& message);
    void on_sms_out(const Json& message);
    void on_sms_status(const Json& message);
    void on_sms_dlv(const Json& message);

    void flush_outbox();
    void expire_outbox();
    /// What was written for one phone must not leave on another's SIM.
    void forget() { outbox_.clear(); }

private:
    /// A text that waits for its sending result.
    struct SmsOut {
        std::optional<std::int64_t> sim;
        std::string id;
        std::string to;
        std::string body;
        std::optional<Timestamp> sent_at;
        Timestamp queued_at = 0;
    };

    [[nodiscard]] Text incoming_text(const Json& message) const;
    void drop_replaced_by(const Text& text);
    void announce(const Text& text);
    /// Fails the outbox item `id` and the text written with it.
    void fail(std::string_view id, std::string error);
    /// Ends the wait of the outbox item `id`; `text` shows it, unless it is gone.
    void set_text_status(std::string_view id, Text* text, Status status, std::optional<std::string> error);
    void store(Text text);
    void texts_changed();

    Step& step_;
    PhoneChannel& channel_;
    const Bridge& bridge_;
    std::vector<SmsOut> outbox_;  ///< Not saved: a restart fails its texts, and the user decides.
};

}  // namespace kavex::engine
