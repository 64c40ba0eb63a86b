#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "kavex_desktop/services.hpp"
#include "kavex_desktop/web_window.hpp"
#include "kavex_toast/toaster.hpp"

#include "background.hpp"
#include "navigation.hpp"
#include "panel.hpp"
#include "state.hpp"

namespace kavex::desktop {

/// Announces an incoming call, and afterwards puts away whatever it brought up that the user is not using.
///
/// The tone is opened and let go of in the background: a sound server that stalls must not take the
/// windows with it at the moment that a call rings.
class Ring {
public:
    Ring(const State& state, RingPlayer& player, Background background, toast::Toaster& toaster, Panel& panel,
         WebWindow& main, Navigation& navigation)
        : state_(state),
          player_(player),
          background_(background),
          toaster_(toaster),
          panel_(panel),
          main_(main),
          navigation_(navigation) {}
    Ring(const Ring&) = delete;
    Ring& operator=(const Ring&) = delete;
    ~Ring() { stop_sound(); }

    void start(const toast::Spec& notification);

    /// No call rings any longer.
    void over();
    /// The user has declined here, and need not listen until the phone confirms it.
    void quiet_now();

private:
    enum class Ending { Answered, Declined, Missed };
    using Sound = std::unique_ptr<RingPlayer::Sound>;

    void start_sound();
    void sound_opened(std::uint64_t attempt, Sound sound);
    void stop_sound();
    void let_go(Sound sound) const;
    void raise_main();
    void end(Ending ending);
    void put_away_panel(Ending ending);
    void put_away_main(Ending ending);

    const State& state_;
    RingPlayer& player_;
    Background background_;
    toast::Toaster& toaster_;
    Panel& panel_;
    WebWindow& main_;
    Navigation& navigation_;

    Sound sound_;                           ///< Set while the tone plays.
    std::optional<std::uint64_t> awaited_;  ///< The attempt to open the tone whose answer is still wanted.
    std::uint64_t attempts_ = 0;
    std::optional<toast::Spec> notified_;  ///< Shown silent, counting on the tone.
    bool raised_ = false;                  ///< The main window is open only because of the call.
};

}  // namespace kavex::desktop
