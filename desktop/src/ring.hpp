#pragma once

#include "kavex_desktop/services.hpp"
#include "kavex_desktop/web_window.hpp"
#include "kavex_toast/toaster.hpp"

#include "navigation.hpp"
#include "panel.hpp"
#include "state.hpp"

namespace kavex::desktop {

/// Announces an incoming call, and afterwards puts away whatever it brought up that the user is not using.
class Ring {
public:
    Ring(const State& state, RingPlayer& player, toast::Toaster& toaster, Panel& panel, WebWindow& main,
         Navigation& navigation)
        : state_(state),
          player_(player),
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

    void start_sound();
    void stop_sound();
    void raise_main();
    void end(Ending ending);
    void put_away_panel(Ending ending);
    void put_away_main(Ending ending);

    const State& state_;
    RingPlayer& player_;
    toast::Toaster& toaster_;
    Panel& panel_;
    WebWindow& main_;
    Navigation& navigation_;

    bool playing_ = false;
    bool raised_ = false;  ///< The main window is open only because of the call.
};

}  // namespace kavex::desktop
