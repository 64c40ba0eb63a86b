/*
 * Decides which window comes to the front, and sends the pages to a tab once the main window is
 * up. The choices rest on whether the main window is open, whether there is a panel and whether a
 * tray icon is hosted.
 */
#include "navigation.hpp"

namespace kavex::desktop {

void Navigation::show_main() {
    panel_.hide("open_main");
    main_.show(WebWindow::Keyboard::Take);
}

void Navigation::show_main_if_stranded() {
    // Asks visible() and not main_open(): a window that is visible but minimised is left alone.
    if (!main_.visible() && !tray_.hosted()) show_main();
}

void Navigation::hide_main() {
    tray_.hosted() ? main_.hide() : main_.minimize();
}

void Navigation::go_to(std::string_view tab, const std::optional<std::string>& peer) {
    show_main();
    pages_.emit({{"ev", "goto"}, {"tab", tab}, {"peer", peer}});
}

void Navigation::go_to_missed_calls() {
    show_main();
    pages_.emit({{"ev", "goto"}, {"tab", "calls"}, {"missed", true}});
}

void Navigation::show_call() {
    // The panel is tried only when the main window is not open; show_interactive() returns false
    // when there is no panel.
    if (main_open() || !panel_.show_interactive()) show_main();
}

bool Navigation::main_open() const {
    return main_.visible() && !main_.minimized();
}

bool Navigation::user_is_looking() const {
    const bool window_active = (main_open() && main_.focused()) || panel_.has_keyboard();
    return window_active && !lock_.locked();
}

}  // namespace kavex::desktop
