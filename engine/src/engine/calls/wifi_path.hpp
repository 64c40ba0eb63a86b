#pragma once

#include <optional>
#include <string_view>

#include "engine/bridge.hpp"
#include "engine/phone_channel.hpp"
#include "engine/step.hpp"

namespace kavex::engine {

class Calls;

/// The direct path over Wi-Fi that the phone offers for a call's sound, or for a check of that path.
/// The runtime works the socket; this decides when, and follows how it goes.
class WifiPath {
public:
    WifiPath(Step& step, PhoneChannel& channel, const Bridge& bridge, Calls& calls)
        : step_(step), channel_(channel), bridge_(bridge), calls_(calls) {}

    /// A path runs, for a call or a check, and the phone answers on it.
    [[nodiscard]] bool answered() const { return path_ && path_->answered; }
    [[nodiscard]] bool open_for_call() const { return answered() && !path_->check; }
    [[nodiscard]] bool on_phones_hotspot() const { return path_ && path_->own_hotspot; }
    /// Its share of "path" in the view "link".
    [[nodiscard]] Json view() const;

    void wifi_check(bool force);
    void on_wv_where(const Json& message);
    void stop_wifi(std::string_view reason);
    void on_link_lost();

    // The events of the runtime's worker.
    void on_answered(bool own_hotspot);
    void on_quiet();
    void on_check_done(bool answered);
    /// False when the packet belongs to no call.
    [[nodiscard]] bool on_audio();

    // The timers.
    void expire_check();
    void refresh_flags();

private:
    enum class Reach { Unknown, Ready, PhoneNoWifi, NoAnswer };

    struct PathState {
        bool check = false;
        Timestamp started_at = 0;
        bool answered = false;  ///< And not gone quiet since.
        bool ever_answered = false;
        bool own_hotspot = false;
        std::optional<Timestamp> heard_at;  ///< The last sound.
    };

    [[nodiscard]] bool wants_offer(bool check);
    [[nodiscard]] bool call_path_stands() const;
    [[nodiscard]] bool checking() const;
    void start(WifiCmd::Start offer);
    void set_reach(Reach reach);

    Step& step_;
    PhoneChannel& channel_;
    const Bridge& bridge_;
    Calls& calls_;

    std::optional<PathState> path_;
    Reach reach_ = Reach::Unknown;
    Timestamp reach_at_ = 0;
    std::optional<Timestamp> check_asked_at_;
    // As last reported. These two change with time alone.
    bool carrying_ = false;
    bool checking_ = false;
};

}  // namespace kavex::engine
