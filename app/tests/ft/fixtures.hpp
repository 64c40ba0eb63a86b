/*
 * Shared tools for the file transfer tests: a throwaway folder, a collector that carries events
 * from worker threads to the test through a channel, and a polling wait. Waits are bounded by
 * `patience`, so a hang becomes a failure.
 */
#pragma once

#include <filesystem>
#include <map>

#include <gmock/gmock.h>

#include "kavex_base/channel.hpp"

#include "file_server.hpp"
#include "ft/file_transfer.hpp"

namespace kavex::app::ft {

using engine::FtCmd;
using engine::FtIn;

// A limit, not a delay: a wait ends as soon as its condition holds.
inline constexpr Duration patience = 60s;

/// A folder that lasts for one test.
class Folder {
public:
    Folder() { std::filesystem::create_directory(path_); }
    Folder(const Folder&) = delete;
    ~Folder() { std::filesystem::remove_all(path_); }

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

    [[nodiscard]] std::filesystem::path put(const std::string& name, ByteView content) const {
        EXPECT_TRUE(write_file(path_ / name, content));
        return path_ / name;
    }

    /// By name; hidden files included.
    [[nodiscard]] std::map<std::string, std::string> contents() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator{path_}) {
            // A dangling link also ends up as "unreadable", so it still counts as an entry.
            files[entry.path().filename()] = read_file(entry.path()).value_or("unreadable");
        }
        return files;
    }

private:
    std::filesystem::path path_ = std::filesystem::temp_directory_path() / ("kavex-" + hex(core::random(8)));
};

class Events {
public:
    [[nodiscard]] FtSink sink() {
        // The sink points to this object, which must outlive its users.
        return [this](FtIn event) { queue_.send(std::move(event)); };
    }

    /// Waits for the next event of this kind, passing over the others.
    template <typename Wanted>
    Wanted next() {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (true) {
            // Past the deadline there is no event, and `value` throws, which fails the test.
            FtIn event = queue_.receive_until(deadline).value();
            if (const auto* note = std::get_if<FtIn::Note>(&event)) notes.push_back(note->text);
            if (auto* wanted = std::get_if<Wanted>(&event)) return std::move(*wanted);
        }
    }

    std::vector<std::string> notes;  ///< Those that `next` has come across.

private:
    Channel<FtIn> queue_;
};

inline bool eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!condition() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    // Asked once more, since the condition may have come true during the last sleep.
    return condition();
}

}  // namespace kavex::app::ft
