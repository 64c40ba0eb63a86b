#pragma once

#include <optional>
#include <string>

#include "engine/phone_channel.hpp"
#include "engine/step.hpp"

namespace kavex::engine {

/// The QR code for Android's wireless-debugging pairing, which the phone asks us to show so that it can
/// scan it. Its text holds a password, and never goes into a note.
class AdbQr {
public:
    AdbQr(Step& step, PhoneChannel& channel) : step_(step), channel_(channel) {}

    [[nodiscard]] Json view() const;

    void on_adb_qr(const Json& message);
    void on_adb_qr_end(const Json& message);

    void close_by_user();
    void close();
    void close_if_finished();

private:
    struct Shown {
        std::string id;
        std::string qr;
        // What the two settings are called on the phone.
        std::string button;
        std::string wireless;
        std::optional<bool> paired;  ///< Unknown while it waits.
        Timestamp ended_at = 0;
    };

    Step& step_;
    PhoneChannel& channel_;
    std::optional<Shown> shown_;
};

}  // namespace kavex::engine
