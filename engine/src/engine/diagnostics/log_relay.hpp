#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/bridge.hpp"
#include "engine/diagnostics/log_parcel.hpp"
#include "engine/identity.hpp"
#include "engine/phone_channel.hpp"
#include "engine/step.hpp"

namespace kavex::engine {

class Calls;
class Link;
class WifiPath;

/// Hands this computer's event log to the phone, which attaches it to a report of its own. Either side may
/// propose it, but nothing leaves until the user has confirmed here.
class LogRelay {
public:
    LogRelay(Step& step, PhoneChannel& channel, const Bridge& bridge, const Identity& identity,
             const Link& link, const Calls& calls, const WifiPath& wifi)
        : step_(step),
          channel_(channel),
          bridge_(bridge),
          identity_(identity),
          link_(link),
          calls_(calls),
          wifi_(wifi) {}

    [[nodiscard]] Json view() const;

    // The user's commands.
    void offer();
    void confirm();
    void decline();
    void cancel();
    void reset();

    /// Takes any of the phone's "lg_" messages.
    void on_message(const Json& message);

    void tick();
    /// Tells the window when the log can be offered, or no longer can.
    void after_input();
    void on_link_lost();
    /// Says our last stop again, since there may have been no session to carry it.
    void on_session_opened();

private:
    enum class Stage {
        Idle,
        Asking,
        Confirm,
        Waiting,
        Sending,
        Paused,
        Finishing,
        Done,
        Kept,
        Refused,
        Failed
    };

    /// What the phone says of its own report.
    struct Android {
        std::optional<bool> ok;
        std::string code;
        std::string why;

        [[nodiscard]] Json view() const;
        bool operator==(const Android&) const = default;
    };

    struct Stopped {
        std::string id;
        Timestamp at = 0;
    };

    /// Confirmed, and not yet over.
    [[nodiscard]] bool under_way() const { return stage_ >= Stage::Waiting && stage_ <= Stage::Finishing; }
    [[nodiscard]] bool busy() const { return stage_ == Stage::Asking || under_way(); }
    [[nodiscard]] bool can_offer() const { return bridge_.offers("lgr") && channel_.gate_open(); }
    [[nodiscard]] bool phone_asked() const { return detail_["asked"] == true; }
    [[nodiscard]] std::string header() const;
    /// As in "segment 2 of 5".
    [[nodiscard]] std::string position() const;

    void set_stage(Stage stage, Json detail = Json::object());
    void send(std::string_view type, Json fields = {});
    void tell_stop();
    void fail(std::string_view reason);

    void on_ask(const Json& message);
    void on_no(const Json& message);
    void on_wait();
    void on_go(const Json& message);
    void on_done(const Json& message);
    void on_android_report(const Json& message);

    void send_parts();
    void end_if_all_sent();
    void note_progress();

    Step& step_;
    PhoneChannel& channel_;
    const Bridge& bridge_;
    const Identity& identity_;
    const Link& link_;
    const Calls& calls_;
    const WifiPath& wifi_;

    Stage stage_ = Stage::Idle;
    Json detail_ = Json::object();  // what the window shows with the stage
    Timestamp since_ = 0;
    std::string id_;
    LogParcel parcel_;
    Timestamp started_ = 0;
    Timestamp noted_at_ = 0;
    bool went_ = false;  // the phone has said "lg_go" since the confirmation
    Android android_;
    std::optional<Timestamp> attached_at_;
    std::optional<Stopped> stopped_;
    bool can_offer_ = false;  // as last reported
};

}  // namespace kavex::engine
