#include "kavex_sound/sound.hpp"

#include <csignal>
#include <filesystem>
#include <thread>

#include <fmt/core.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include "kavex_base/channel.hpp"
#include "kavex_base/fd.hpp"

#include "sounds.hpp"

namespace kavex::sound {
namespace {

using namespace audio;
using Clock = std::chrono::steady_clock;

bool eventually(auto condition) {
    const auto deadline = Clock::now() + 30s;
    while (!condition()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

std::size_t thread_count() {
    return std::distance(std::filesystem::directory_iterator{"/proc/self/task"}, {});
}

/// A shell command that runs until it is dropped.
class Program {
public:
    explicit Program(const std::string& command) {
        const std::string script = "exec " + command;
        id_ = fork();
        if (id_ != 0) return;
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        execlp("sh", "sh", "-c", script.c_str(), nullptr);
        _exit(1);
    }

    ~Program() {
        signal(SIGKILL);
        waitpid(id_, nullptr, 0);
    }

    void signal(int number) const { kill(id_, number); }

private:
    pid_t id_;
};

/// A PulseAudio of the test's own. Its microphone hears the sink "room".
class SoundServer : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mkdtemp(folder.data()));
        for (const char* name : {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME"})
            setenv(name, folder.c_str(), 1);
        setenv("PULSE_SERVER", fmt::format("unix:{}/socket", folder).c_str(), 1);
        server.emplace(
            fmt::format("pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no "
                        "--disable-shm=yes --log-level=0"
                        " -L 'module-null-sink sink_name=speaker rate=44100 format=s16le norewinds=1'"
                        " -L 'module-null-sink sink_name=room rate=48000 format=float32le norewinds=1'"
                        " -L 'module-remap-source source_name=microphone master=room.monitor'"
                        " -L 'module-native-protocol-unix auth-anonymous=1 socket={}/socket' 2>/dev/null",
                        folder));
        ASSERT_TRUE(eventually([] { return pactl("set-default-sink speaker"); }));
        ASSERT_TRUE(pactl("set-default-source microphone"));
    }

    void TearDown() override {
        server.reset();
        std::filesystem::remove_all(folder);
    }

    static bool pactl(std::string_view arguments) {
        return std::system(fmt::format("pactl {} 2>/dev/null", arguments).c_str()) == 0;
    }

    Result<Capture> capture() {
        return Capture::start_monitored(devices, nullptr,
                                        [this](Samples frame, bool) { frames.send(std::move(frame)); });
    }

    Samples next_window() {
        Samples heard;
        while (heard.size() < window) {
            const Samples frame = frames.receive_for(30s).value();
            EXPECT_EQ(frame.size(), frame_size);
            heard.insert(heard.end(), frame.begin(), frame.end());
        }
        return heard;
    }

    Program play_into(std::string_view sink) {
        const auto file = fmt::format("{}/{}.raw", folder, sink);
        EXPECT_TRUE(write_file(file, std::as_bytes(std::span{played})));
        return Program{fmt::format("pacat {} -d {} {}", raw, sink, file)};
    }

    static constexpr std::string_view raw =
        "--raw --format=s16le --channels=1 --rate=16000 --latency-msec=20";
    static constexpr std::size_t window = samples_in(200ms);

    const Samples played = tone(700, samples_in(90s));
    std::string folder = "/tmp/kavex-XXXXXX";
    std::optional<Program> server;
    Devices devices = system_devices();
    std::shared_ptr<Jitter> jitter = std::make_shared<Jitter>();
    Channel<Samples> frames;
};

TEST_F(SoundServer, AToneInTheJitterBufferIsHeardOnTheSpeaker) {
    const Owned<FILE, pclose> ear{
        popen(fmt::format("parec {} -d speaker.monitor 2>/dev/null", raw).c_str(), "r")};
    const auto speaker = Playback::start(devices, jitter).value();
    const Samples sent = tone(1000, window);
    EXPECT_TRUE(eventually([&] {
        jitter->push(sent);
        Samples heard(window);
        EXPECT_EQ(std::fread(heard.data(), sizeof(Sample), window, ear.get()), window);
        return std::abs(pitch(heard) - 1000) < 10 && std::abs(decibels(heard) - decibels(sent)) < 1;
    }));
}

TEST_F(SoundServer, AToneInTheRoomArrivesAsFramesOfItsPitch) {
    const Program player = play_into("room");
    EXPECT_TRUE(eventually([&] { return has_microphone(*devices) == true; }));

    const auto microphone = capture().value();
    EXPECT_TRUE(eventually([&] {
        const Samples heard = next_window();
        return std::abs(pitch(heard) - 700) < 10 && std::abs(decibels(heard) - decibels(played)) < 1;
    }));
}

TEST_F(SoundServer, AMonitorIsNoMicrophoneNotEvenAfterAnUnplugging) {
    const Program in_the_room = play_into("room");
    const Program on_the_speaker = play_into("speaker");
    const auto microphone = capture().value();
    ASSERT_TRUE(eventually([&] { return next_window() != Samples(window); }));

    ASSERT_TRUE(pactl("unload-module module-remap-source"));
    EXPECT_TRUE(eventually([&] { return next_window() == Samples(window); }));
    EXPECT_TRUE(eventually([&] { return has_microphone(*devices) == false; }));
    EXPECT_EQ(capture().error(), "no microphone");
}

TEST_F(SoundServer, AHungOrMissingServerIsAnErrorThatLeavesNoThread) {
    const std::size_t threads = thread_count();
    server->signal(SIGSTOP);
    EXPECT_EQ(has_microphone(*devices), std::nullopt);
    EXPECT_EQ(capture().error(), "the sound server does not answer");

    server.reset();
    EXPECT_EQ(capture().error(), "no microphone");
    EXPECT_EQ(Playback::start(devices, jitter).error(), "no speaker");
    EXPECT_TRUE(eventually([&] { return thread_count() == threads; }));
}

TEST_F(SoundServer, StreamsEndAfterTheirServerHasDied) {
    const std::size_t threads = thread_count();
    {
        const auto microphone = capture().value();
        const auto speaker = Playback::start(devices, jitter).value();
        server.reset();
    }
    EXPECT_TRUE(eventually([&] { return thread_count() == threads; }));
}

}  // namespace
}  // namespace kavex::sound
