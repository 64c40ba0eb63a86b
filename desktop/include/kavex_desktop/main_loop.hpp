#pragma once

#include <functional>

#include "kavex_base/time.hpp"

namespace kavex::desktop {

using Task = std::move_only_function<void()>;

/// Somewhere that tasks run.
class Executor {
public:
    virtual ~Executor() = default;

    /// Never waits, and may be called from any thread.
    virtual void post(Task task) = 0;
};

/// The main thread. The whole shell lives on it, and so does every call to or from a back end unless
/// its interface says otherwise; that is why the shell has no locks. Tasks run in the order posted.
class MainLoop : public Executor {
public:
    virtual void post_after(Duration wait, Task task) = 0;

    /// Ends the loop. No task runs afterwards.
    virtual void quit() = 0;

    [[nodiscard]] virtual Timestamp wall_clock() const = 0;
    /// Counts from any moment, and never jumps.
    [[nodiscard]] virtual Duration steady_clock() const = 0;
};

/// The default of a handler that nobody has set.
inline constexpr auto unhandled = [](auto&&...) {};

}  // namespace kavex::desktop
