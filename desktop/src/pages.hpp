#pragma once

#include <string>

#include "kavex_base/json.hpp"
#include "kavex_desktop/web_window.hpp"

namespace kavex::desktop {

/// Both pages as one audience: every event reaches each of them.
class Pages {
public:
    Pages(WebWindow& main, WebWindow* panel) : main_(main), panel_(panel) {}

    void emit(const Json& event) const {
        const std::string payload = event.dump();
        main_.emit(channel, payload);
        if (panel_) panel_->emit(channel, payload);
    }

    /// Has the pages ask for the preference snapshot again.
    void native_prefs_changed() const { emit({{"ev", "native_prefs"}}); }

private:
    static constexpr const char* channel = "kavex";

    WebWindow& main_;
    WebWindow* panel_;
};

}  // namespace kavex::desktop
