/*
 * Runs an incoming call's announcement from start to end: the tone, then the panel or else the
 * main window, then a silent notification. The tone opens in the background and reports back
 * later, so an attempt number links each answer to the ring that asked for it. Every ending goes
 * through one path that stops the tone, removes the notification and puts the windows away by how
 * the ring ended.
 */
#include "ring.hpp"

#include <utility>

#include "logger.hpp"
#include "ring_tone.hpp"

namespace kavex::desktop {

void Ring::start(const toast::Spec& notification) {
    start_sound();
    // A user who is at one of our windows gets the tone alone.
    if (navigation_.user_is_looking()) return;

    const bool in_panel = panel_.show_for_ring();
    if (!in_panel) raise_main();
    // The tone is on its way. Should it fail, the notification is shown again with a sound of its own.
    toast::Spec spec = notification;
    spec.silent = true;
    const bool shown = toaster_.show(spec);
    if (shown) notified_ = std::move(spec);
    logger.info("ring: {} up, notification {}", in_panel ? "panel" : "window",
                shown ? "shown" : "not allowed");
}

void Ring::over() {
    // The state must already show the call's outcome, as it alone tells answered from missed.
    end(state_.in_call() ? Ending::Answered : Ending::Missed);
}

void Ring::quiet_now() {
    // The over() that follows finds the ring's marks on both windows cleared, so it doesn't hide
    // them a second time.
    if (state_.ringing_in()) end(Ending::Declined);
}

void Ring::start_sound() {
    // A second start while the tone plays or is being opened must not lay another over it.
    if (sound_ || awaited_) return;
    awaited_ = ++attempts_;
    background_.run([&player = player_] { return player.play(ring_tone(), ring_rate); },
                    [this, attempt = *awaited_](Sound sound) { sound_opened(attempt, std::move(sound)); });
}

void Ring::sound_opened(std::uint64_t attempt, Sound sound) {
    // If ring 1 ends while its tone opens and ring 2 begins, awaited_ holds 2, so the answer to
    // attempt 1 is dropped. An empty awaited_ equals no attempt.
    if (attempt != awaited_) return let_go(std::move(sound));  // the ring ended before the tone began
    awaited_.reset();
    if (sound) {
        sound_ = std::move(sound);
        return ring_logger.info("ring: playing");
    }
    ring_logger.warn("ring: no sound could be played");
    if (notified_) {
        notified_->silent = false;
        toaster_.show(*notified_);
    }
}

void Ring::stop_sound() {
    const bool ringing = sound_ || awaited_;
    // Clearing this makes an answer still on its way count as late, so its tone is let go of on
    // arrival.
    awaited_.reset();
    let_go(std::move(sound_));
    if (ringing) ring_logger.info("ring: stopped");
}

void Ring::let_go(Sound sound) const {
    if (sound) background_.run([sound = std::move(sound)]() mutable { sound.reset(); });
}

void Ring::raise_main() {
    // Noted before show() below, after which the window would count as open anyway.
    raised_ = !navigation_.main_open();
    main_.set_always_on_top(true);
    main_.show(WebWindow::Keyboard::Leave);
}

void Ring::end(Ending ending) {
    stop_sound();
    notified_.reset();
    toaster_.remove_ring();
    put_away_panel(ending);
    put_away_main(ending);
}

void Ring::put_away_panel(Ending ending) {
    const bool in_use = panel_.has_keyboard();
    if (ending == Ending::Answered) {
        // The panel has the call's controls, so it stays unless the user has them in the main window.
        if (!in_use && main_.focused()) panel_.hide("ring_over");
        return;
    }
    // A panel the user opened is not ours to close. One the ring holds goes on a decline even if
    // it has the keyboard, but after a missed call it stays while in use.
    if (!panel_.ring_held()) return;
    panel_.release_ring();
    if (ending == Ending::Declined) {
        panel_.hide("decline");
    } else if (!in_use) {
        panel_.hide("ring_over");
    }
}

void Ring::put_away_main(Ending ending) {
    main_.set_always_on_top(false);
    const bool raised = std::exchange(raised_, false);
    // An answered call keeps the window, and so does a user who is working in it.
    if (raised && ending != Ending::Answered && !main_.focused()) navigation_.hide_main();
}

}  // namespace kavex::desktop
