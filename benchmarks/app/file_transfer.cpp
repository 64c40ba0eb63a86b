// File transfer over the loopback address, against the plainest ways to move and to write the same bytes.
// The server must not be the limit, so it knows its hashes in advance, and what it is sent it drops unopened.

#include "ft/file_transfer.hpp"

#include <filesystem>

#include <fcntl.h>

#include "kavex_base/channel.hpp"
#include "kavex_base/fatal.hpp"
#include "kavex_base/text.hpp"

#include "../../app/tests/ft/file_server.hpp"
#include "report.hpp"

namespace kavex::app::ft {
namespace {

namespace fs = std::filesystem;
using engine::FtCmd;
using engine::FtIn;

// A whole number of 8 MiB segments, 128 of them, and of 512 KiB chunks, 2048 of them. The loops
// below count in such steps and would overshoot or lose a remainder otherwise.
constexpr std::size_t large_size = 1024_MiB;
constexpr std::size_t small_size = 100'000;
constexpr std::size_t small_count = 200;
constexpr std::size_t chunk_size = 512_KiB;
constexpr int rounds = 3;
constexpr double memory_allowance_mib = 32;

/// "VmRSS" for now, "VmHWM" for the most so far.
double resident_mib(std::string_view field) {
    const std::string status = read_file("/proc/self/status").value();
    // The line reads like "VmRSS:  20480 kB", so the second word is the number, and 20480 / 1024
    // gives 20 MiB.
    return parse_number<int>(words(std::string_view{status}.substr(status.find(field)))[1]).value() / 1024.0;
}

Fd create(const fs::path& path) {
    return Fd::open(path, O_WRONLY | O_CREAT | O_EXCL).value();
}

// Holds the files, the data and the server that the measured steps share. The steps are member
// functions without arguments, so that race can run a transfer and its baseline in the same way.
class Bench {
public:
    Bench() {
        fs::create_directory(folder_);
        const Fd file = create(large_file_);
        for (std::size_t size = 0; size < large_size; size += segment_.size()) put(file.write_all(segment_));
        // Flushed here, so that writing the source file to disk does not fall into the first
        // measurement.
        put(file.flush());
    }

    ~Bench() { fs::remove_all(folder_); }

    /// Like `bench::race`, but removing what a round wrote does not count towards its time.
    bench::Measure race(std::string_view name, auto work, auto baseline) {
        // Each run gets an empty target folder, which the steps need because create refuses a file
        // that exists.
        const auto time = [&](auto step) {
            fs::create_directory(target_);
            const double took = bench::time_ms([&] { (this->*step)(); });
            fs::remove_all(target_);
            return took;
        };
        // This is the first round, so the loop starts at 1 and makes three in all. The two sides
        // take turns and the fastest time of each is kept, which evens out a passing disturbance.
        bench::Measure best{.name = name, .unit = "ms", .figure = time(work), .baseline = time(baseline)};
        for (int round = 1; round < rounds; ++round) {
            best.figure = std::min(best.figure, time(work));
            best.baseline = std::min(best.baseline, time(baseline));
        }
        return best;
    }

    void fetch_large() { run({.picks{{"d:1", "large", large_size}}, .recv = true}); }
    void send_large() { run({.files{{.path = large_file_, .name = "large", .size = large_size}}}); }

    void fetch_small() {
        FtCmd::Start start{.recv = true};
        for (std::size_t n = 0; n < small_count; ++n)
            start.picks.push_back({"d:1", std::to_string(n), small_size});
        run(start);
    }

    void stream_large() {
        const auto listener = TcpListener::bind({.host{INADDR_LOOPBACK}}).value();
        // The listener is captured by reference and declared earlier, so the sender is joined
        // before the listener goes away.
        const std::jthread sender{[&] {
            const TcpStream stream = listener.accept().value().stream;
            for (std::size_t sent = 0; sent < large_size; sent += segment_.size()) {
                put(stream.fd().send_all(segment_));
            }
        }};
        const auto stream = TcpStream::connect("127.0.0.1", listener.port(), 5s).value();
        const Fd file = create(target_ / "large");
        Bytes chunk(chunk_size);
        while (stream.fd().read_exact(chunk)) put(file.write_all(chunk));
        put(file.flush());
    }

    void write_small() {
        for (std::size_t n = 0; n < small_count; ++n)
            put(write_file(target_ / std::to_string(n), small_content()));
    }

private:
    // The 2 GiB are the 1 GiB source file and the 1 GiB copy that a round writes beside it.
    static void put(const IoResult<>& result) { ensure(result.has_value(), "the disk has room for 2 GiB"); }

    [[nodiscard]] ByteView small_content() const { return std::span{segment_}.first(small_size); }

    void run(FtCmd::Start start) {
        // Declared before the transfer, whose callback sends into it, so that it outlives the
        // transfer. Done waits in the channel if it arrives before receive is called.
        Channel<FtIn::Done> end;
        FileTransfer transfer{[&](const FtIn& event) {
            if (const auto* done = std::get_if<FtIn::Done>(&event)) end.send(*done);
        }};
        start.server = server_.address();
        start.folder = target_;
        transfer.run(std::move(start));
        ensure(end.receive()->ok, "the transfer succeeds");
    }

    void answer(Peer& peer, const Json& request) const {
        peer.reply(Json::object());
        // The bytes that follow a put have to be taken off the connection, or they would be read
        // as the next request.
        if (request["op"] == "put") peer.skip_data(*request["len"].as_int());
        if (request["op"] != "get") return;
        const bool small = request["len"] == small_size;
        // A get of 100,000 bytes is given the small content, and any other the whole segment, so
        // the large file must be asked for in pieces of 8 MiB. The hash that follows has to match
        // the choice.
        peer.send_data(small ? small_content() : segment_);
        peer.reply({{"sha", small ? small_hash_ : segment_hash_}});
    }

    // Not the temporary folder, which may be in memory, where flushing is free.
    fs::path folder_ = fs::path{"/var/tmp"} / ("kavex-bench-" + hex(core::random(4)));
    fs::path large_file_ = folder_ / "large";
    fs::path target_ = folder_ / "target";
    // Members are initialised in the order of declaration: the hashes need the segment, and the
    // server comes last because its handler uses all three. The handler also holds this, so a
    // Bench must stay where it was built.
    Bytes segment_ = core::random(8_MiB);
    std::string segment_hash_ = hex(core::sha256(segment_));
    std::string small_hash_ = hex(core::sha256(small_content()));
    FileServer server_{std::bind_front(&Bench::answer, this)};
};

int measure() {
    bench::Report report;
    Bench bench;
    // Taken once the Bench exists, so its segment and its server's resting memory count as idle.
    const double idle = resident_mib("VmRSS");
    report.at_most(1, bench.race("1 GiB from the phone, against plain TCP to a file", &Bench::fetch_large,
                                 &Bench::stream_large));
    report.at_most(1, bench.race("1 GiB to the phone, against plain TCP to a file", &Bench::send_large,
                                 &Bench::stream_large));
    report.at_most(1, {"memory above idle meanwhile, the server's included", "MiB",
                       resident_mib("VmHWM") - idle, memory_allowance_mib});
    report.at_most(3, bench.race("200 files of 100 KB, against writing them here", &Bench::fetch_small,
                                 &Bench::write_small));
    return report.exit_status();
}

}  // namespace
}  // namespace kavex::app::ft

int main() {
    return kavex::app::ft::measure();
}
