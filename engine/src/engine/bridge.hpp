#pragma once

#include <string>
#include <string_view>

#include "kavex_base/json.hpp"

#include "engine/step.hpp"

namespace kavex::engine {

/// What the phone, which the event log calls "the bridge", has said of itself. It outlasts a lost link.
class Bridge {
public:
    explicit Bridge(Step& step) : step_(step) {}

    /// Its last "device" message; null until one came.
    [[nodiscard]] const Json& device() const { return device_; }
    /// Whether that message has a flag such as "ft" or "cs".
    [[nodiscard]] bool offers(std::string_view flag) const { return device_[flag] == 1; }
    /// Whether that message lists a feature as switched off.
    [[nodiscard]] bool is_off(std::string_view feature) const;

    /// The country code: the last one that the phone reported, also before a restart.
    [[nodiscard]] const std::string& cc() const { return step_.stores().cc; }

    /// The user's other devices.
    [[nodiscard]] const Json& peers() const { return peers_; }

    void on_device(const Json& message);
    void on_peers(const Json& message);
    void forget();

private:
    Step& step_;
    Json device_;
    Json peers_ = Json::array();
};

}  // namespace kavex::engine
