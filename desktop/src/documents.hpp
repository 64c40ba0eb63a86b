#pragma once

#include <expected>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "kavex_desktop/shell.hpp"

#include "background.hpp"

namespace kavex::desktop {

/// What we show the user in other applications: received files, a saved log, the licences, the web site.
class Documents {
public:
    Documents(const Setup& setup, RuntimeHandle& runtime, Opener& opener, Background background)
        : setup_(setup), runtime_(runtime), opener_(opener), background_(background) {}

    /// Reveals the received file `name`, or opens their folder when that is no plain file name.
    void show_received(std::string name, std::function<void()> done);

    /// Writes `name`.txt into Downloads and reveals it. Gives its path, or an error for the user to read.
    [[nodiscard]] std::expected<std::string, std::string> save_log(std::string_view name,
                                                                   std::span<const std::string> lines);

    void show_licences();
    void open_download_page();

private:
    const Setup& setup_;
    RuntimeHandle& runtime_;
    Opener& opener_;
    Background background_;
};

}  // namespace kavex::desktop
