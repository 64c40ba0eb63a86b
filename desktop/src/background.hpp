#pragma once

#include <utility>

#include "kavex_desktop/main_loop.hpp"

namespace kavex::desktop {

/// Takes work that waits off the main thread, and brings its result back.
class Background {
public:
    Background(Executor& workers, MainLoop& loop) : workers_(workers), loop_(loop) {}

    /// `work` may outlive the shell, so it must hold only values and back ends. `then` gets its result
    /// on the main thread, unless the loop has ended.
    template <typename Work, typename Then>
    void run(Work work, Then then) const {
        workers_.post([&loop = loop_, work = std::move(work), then = std::move(then)]() mutable {
            loop.post([result = work(), then = std::move(then)]() mutable { then(std::move(result)); });
        });
    }

    /// For work whose end nobody waits for, such as letting go of a sound. As above, it may outlive the
    /// shell, so it holds only values and back ends.
    template <typename Work>
    void run(Work work) const {
        workers_.post(std::move(work));
    }

private:
    Executor& workers_;
    MainLoop& loop_;
};

}  // namespace kavex::desktop
