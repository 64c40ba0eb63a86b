// The whole program without its window, driven by one JSON object a line:
//
//   {"cmd": NAME, ...}           is a page command;
//   {"view": NAME, "arg": TEXT}  is answered by {"view": NAME, "data": ...}. Besides the pages' views there
//                                are "log_lines", and "photo" and "thumb" in standard base64.
//
// Each event of the runtime is printed as one line. The program quits at the end of its input.

#include <cstdio>
#include <iostream>
#include <mutex>
#include <span>

#include "kavex_app/runtime.hpp"
#include "kavex_base/base64.hpp"
#include "kavex_base/log.hpp"
#include "kavex_services/services.hpp"

namespace kavex {
namespace {

constexpr std::string_view usage =
    "usage: kavex-headless DATA_DIR SAVE_DIR [--keyring] [--relay PRIMARY BACKUP]\n";

std::optional<app::AppInfo> read_options(std::string_view save_dir, std::span<char*> options) {
    app::AppInfo info{.app = KAVEX_VERSION " (linux)",
                      .name = "Test computer",
                      .os = "Linux",
                      .save_dir = save_dir,
                      .services = platform::system_services()};
    const auto keyring = std::exchange(info.services.vault, nullptr);
    for (std::size_t i = 0; i < options.size(); ++i) {
        const std::string_view option = options[i];
        if (option == "--keyring") {
            info.services.vault = keyring;
        } else if (option == "--relay" && i + 2 < options.size()) {
            info.relay_hosts = {.primary = options[i + 1], .backup = options[i + 2]};
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    return info;
}

void print(const Json& line) {
    static std::mutex mutex;
    const std::lock_guard lock{mutex};
    std::cout << line.dump() << '\n' << std::flush;
}

Json picture(const std::optional<Bytes>& bytes) {
    return bytes ? Json(b64_standard(*bytes)) : Json();
}

Json answer(const app::Runtime& runtime, const std::string& view, const std::string& arg) {
    if (view == "log_lines") return runtime.log_lines();
    if (view == "photo") return picture(runtime.photo(arg));
    if (view == "thumb") return picture(runtime.thumb(arg));
    return runtime.view(view, arg);
}

void serve(const app::Runtime& runtime) {
    std::cin.tie(nullptr);
    for (std::string line; std::getline(std::cin, line);) {
        const Json request = Json::parse(line).value_or(Json());
        if (request.contains("cmd")) {
            runtime.command(request);
        } else if (const auto view = request["view"].as_text()) {
            print(Json{{"view", *view}}.set("data", answer(runtime, *view, request["arg"].text())));
        } else {
            std::cerr << "neither a command nor a view: " << line << '\n';
        }
    }
}

}  // namespace
}  // namespace kavex

int main(int count, char** arguments) {
    using namespace kavex;
    const std::span words{arguments, static_cast<std::size_t>(count)};
    auto info = words.size() >= 3 ? read_options(words[2], words.subspan(3)) : std::nullopt;
    if (!info) {
        std::cerr << usage;
        return 2;
    }
    start_logging();
    serve(*app::Runtime::start(std::move(*info), words[1], print));
}
