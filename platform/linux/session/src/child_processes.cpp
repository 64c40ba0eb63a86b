#include <functional>
#include <utility>

#include "kavex_glib/owned.hpp"
#include "kavex_glib/signal.hpp"
#include "kavex_session/session.hpp"

namespace kavex::platform {
namespace {

using glib::Completion;

/// A program that runs, until its output is read and it has ended. Its pending step keeps it alive.
class Child : public std::enable_shared_from_this<Child> {
public:
    Child(glib::Object<GSubprocess> process, std::size_t max_output, desktop::ChildProcesses::Output done)
        : process_(std::move(process)), max_output_(max_output), done_(std::move(done)) {}

    void read() {
        output_.resize(max_output_ + 1);  // a full buffer is one byte too many
        g_input_stream_read_all_async(g_subprocess_get_stdout_pipe(process_.get()), output_.data(),
                                      output_.size(), G_PRIORITY_DEFAULT, nullptr, Completion::callback,
                                      Completion::data(std::bind_front(&Child::on_read, shared_from_this())));
    }

    void abandon() {
        done_ = [](auto&&) {};
        g_subprocess_force_exit(process_.get());
    }

private:
    void on_read(GObject* pipe, GAsyncResult* result) {
        gsize size = 0;
        if (!g_input_stream_read_all_finish(G_INPUT_STREAM(pipe), result, &size, nullptr) ||
            size > max_output_) {
            g_subprocess_force_exit(process_.get());
            return done_(std::nullopt);
        }
        output_.resize(size);
        g_subprocess_wait_check_async(process_.get(), nullptr, Completion::callback,
                                      Completion::data(std::bind_front(&Child::on_exit, shared_from_this())));
    }

    void on_exit(GObject*, GAsyncResult* result) {
        const bool succeeded = g_subprocess_wait_check_finish(process_.get(), result, nullptr);
        done_(succeeded ? std::optional{std::move(output_)} : std::nullopt);
    }

    glib::Object<GSubprocess> process_;
    std::size_t max_output_;
    desktop::ChildProcesses::Output done_;
    std::string output_;
};

class Subprocesses final : public desktop::ChildProcesses {
public:
    ~Subprocesses() override {
        for (const auto& child : children_) {
            if (const auto running = child.lock()) running->abandon();
        }
    }

    void run(const std::vector<std::string>& command, std::size_t max_output, Output done) override {
        std::vector<const char*> words;
        words.reserve(command.size() + 1);
        for (const std::string& word : command) words.push_back(word.c_str());
        words.push_back(nullptr);

        const auto flags =
            static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDOUT_PIPE | G_SUBPROCESS_FLAGS_STDERR_SILENCE);
        glib::Object<GSubprocess> process{g_subprocess_newv(words.data(), flags, nullptr)};
        if (!process) return done(std::nullopt);

        const auto child = std::make_shared<Child>(std::move(process), max_output, std::move(done));
        std::erase_if(children_, std::mem_fn(&std::weak_ptr<Child>::expired));
        children_.push_back(child);
        child->read();
    }

private:
    std::vector<std::weak_ptr<Child>> children_;
};

}  // namespace

std::unique_ptr<desktop::ChildProcesses> make_child_processes() {
    return std::make_unique<Subprocesses>();
}

}  // namespace kavex::platform
