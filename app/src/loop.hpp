#pragma once

#include "io.hpp"

namespace kavex::app {

/// The body of the runtime thread: turns each message into one step of the engine, and keeps its tick.
class Loop {
public:
    /// Opens the store, starts the engine and tells the pages to load.
    Loop(const AppInfo& info, const std::filesystem::path& data_dir, Shared& shared, EventSink sink);

    /// Until the queue is closed and empty. The state is then saved, and is on the disk once the loop
    /// has been dropped.
    void run();

private:
    void start_engine(std::optional<std::string_view> saved);
    void greet_pages(std::string_view note);
    void wind_up();

    /// Nothing when the tick is due.
    std::optional<Msg> next_message();
    void tick();
    void handle(Msg message);
    [[nodiscard]] Json view(std::string_view what, std::string_view arg) const;

    void step(const engine::In& input);
    void finish_step(engine::Outs outs);
    void release_memory_of_lost_link();

    void watch_storage(bool user_asks);
    [[nodiscard]] bool timed_retry_due() const;
    void retry_storage(Prompt prompt);

    Queue& queue_;
    EventSink sink_;
    engine::Config config_;
    Io io_;
    std::optional<engine::Engine> engine_;  ///< Always there, but replaced when the state opens late.

    Instant last_tick_;
    Instant last_retry_;
    bool linked_ = false;            ///< After the last step.
    std::string_view storage_word_;  ///< As the pages know it.
};

}  // namespace kavex::app
