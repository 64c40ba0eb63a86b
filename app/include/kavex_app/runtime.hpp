#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kavex_app/app_info.hpp"
#include "kavex_base/json.hpp"

namespace kavex::app {

/// Takes one object whose "ev" names the event. Called on the runtime thread alone, so it must neither
/// wait for long nor ask for a view.
using EventSink = std::function<void(const Json& event)>;

/// The handle of the thread "kavex-runtime", which owns the engine and all that acts on its behalf.
/// Any thread may call it, and none but `stop` minds being called from several at once.
class Runtime {
public:
    /// Returns at once; what is asked before the engine is up waits in the queue.
    [[nodiscard]] static std::unique_ptr<Runtime> start(AppInfo info, std::filesystem::path data_dir,
                                                        EventSink sink);

    /// Stops. No other call may be under way.
    ~Runtime();

    /// Posts an object whose "cmd" names a page command. The outcome shows in later events.
    void command(Json command) const;

    /// Null when there is no answer within 2 s.
    [[nodiscard]] Json view(std::string what, std::string arg = {}) const;

    /// The event log; empty when there is no answer within 2 s.
    [[nodiscard]] std::vector<std::string> log_lines() const;

    /// The small picture of an item on the phone. May wait 12 s for a connection.
    [[nodiscard]] std::optional<Bytes> thumb(const std::string& id) const;

    /// A contact's picture, read on the caller's thread.
    [[nodiscard]] std::optional<Bytes> photo(std::string_view hash) const;

    /// Handles what has been posted, saves what changed and lets go of the phone, waiting a few seconds
    /// at most. Afterwards the sink is not called again and every question is answered with nothing.
    void stop();

private:
    struct Parts;

    explicit Runtime(std::unique_ptr<Parts> parts);

    std::unique_ptr<Parts> parts_;
};

}  // namespace kavex::app
