#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/// The small things that the shell asks of the desktop. None waits, unless it says so.
namespace kavex::desktop {

using Paths = std::vector<std::filesystem::path>;

/// From the top left of the screens.
struct Point {
    double x = 0;
    double y = 0;

    bool operator==(const Point&) const = default;
};

/// In points, which are pixels divided by the screens' scale.
struct Rect {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;

    bool operator==(const Rect&) const = default;
};

class Screens {
public:
    virtual ~Screens() = default;

    /// Each screen less its bars, the primary one first.
    [[nodiscard]] virtual std::vector<Rect> work_areas() const = 0;
    /// Pixels to a point.
    [[nodiscard]] virtual double scale() const = 0;
    [[nodiscard]] virtual bool reduce_transparency() const = 0;
};

class ScreenLock {
public:
    virtual ~ScreenLock() = default;

    /// False when nobody can tell.
    [[nodiscard]] virtual bool locked() const = 0;
};

/// Our icon among the running applications.
class Dock {
public:
    virtual ~Dock() = default;

    /// Zero shows no badge.
    virtual void set_badge(std::int64_t count) = 0;
};

/// Hands things to other applications. Nothing comes back, not even a failure.
class Opener {
public:
    virtual ~Opener() = default;

    /// `target` is a web address or an absolute path.
    virtual void open(const std::string& target) = 0;
    /// Shows the file in its folder. Never opens the file itself, which may be a program from the phone.
    virtual void reveal(const std::filesystem::path& file) = 0;
};

class FilePicker {
public:
    virtual ~FilePicker() = default;

    /// Lets the user choose any number of files; none when the dialog was cancelled.
    virtual void pick(std::function<void(Paths)> picked) = 0;
};

/// Starting the program at login.
class LoginItem {
public:
    enum class Status { Unsupported, Disabled, Enabled };

    virtual ~LoginItem() = default;

    [[nodiscard]] virtual Status status() const = 0;
    /// `status` tells whether it worked.
    virtual void set_enabled(bool on) = 0;
};

class RingPlayer {
public:
    /// Sounds for as long as it is held. Letting it go may wait for the sound service too.
    class Sound {
    public:
        virtual ~Sound() = default;
    };

    virtual ~RingPlayer() = default;

    /// Plays mono samples over and over. Nothing when there is nothing to play them on. May wait for the
    /// sound service, so it is called off the main thread, and on more than one thread at a time.
    [[nodiscard]] virtual std::unique_ptr<Sound> play(std::vector<std::int16_t> samples, int rate) = 0;
};

class Microphone {
public:
    struct Status {
        bool allowed = false;
        std::optional<bool> present;  ///< Absent when the system could not be asked.
    };

    virtual ~Microphone() = default;

    /// May wait for the sound service, so it is called off the main thread.
    [[nodiscard]] virtual Status probe() = 0;
};

class ChildProcesses {
public:
    using Output = std::function<void(std::optional<std::string>)>;

    /// Ends the programs that still run.
    virtual ~ChildProcesses() = default;

    /// Runs a program without a shell and with empty input. Gives what it printed, or nothing if it
    /// failed or printed more than `max_output` bytes.
    virtual void run(const std::vector<std::string>& command, std::size_t max_output, Output done) = 0;
};

}  // namespace kavex::desktop
