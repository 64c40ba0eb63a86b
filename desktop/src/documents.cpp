/*
 * Opens files, folders and the download page through the opener, and writes logs. For received
 * files a worker first asks the runtime for their folder, and the main thread then opens it. A log
 * is written directly on the calling thread. Names are checked before they become part of a path.
 */
#include "documents.hpp"

#include <algorithm>
#include <system_error>
#include <utility>

#include "kavex_base/fd.hpp"
#include "kavex_base/text.hpp"
#include "kavex_desktop/product.hpp"

#include "logger.hpp"

namespace kavex::desktop {
namespace {

namespace fs = std::filesystem;

// A separator or ".." could lead out of the folder that the name is appended to.
bool is_plain_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           std::ranges::none_of(name, [](char c) { return c == '/' || c == '\\' || c == '\0'; });
}

// Separators and spaces do not pass. Even ".." is an ordinary name once the extension follows, as
// "...txt".
bool is_log_name(std::string_view name) {
    constexpr std::size_t max_size = 60;
    return !name.empty() && name.size() <= max_size && std::ranges::all_of(name, [](unsigned char c) {
        return is_ascii_letter(c) || is_ascii_digit(c) || c == '-' || c == '.' || c == '_';
    });
}

/// Empty when the runtime does not tell.
fs::path make_received_folder(RuntimeHandle& runtime) {
    fs::path folder = runtime.view("files", "")["folder"].text();
    std::error_code ignored;
    // A failure is ignored here, and the path is returned all the same.
    fs::create_directories(folder, ignored);
    return folder;
}

}  // namespace

void Documents::show_received(std::string name, std::function<void()> done) {
    background_.run([&runtime = runtime_] { return make_received_folder(runtime); },
                    [this, name = std::move(name), done = std::move(done)](const fs::path& folder) {
                        if (!folder.empty())
                            is_plain_name(name) ? opener_.reveal(folder / name) : opener_.open(folder);
                        // Runs with or without a folder, so that whoever waits gets an answer.
                        done();
                    });
}

std::expected<std::string, std::string> Documents::save_log(std::string_view name,
                                                            std::span<const std::string> lines) {
    if (!is_log_name(name)) return std::unexpected{"bad file name"};
    if (!setup_.downloads) return std::unexpected{"unknown path"};

    const fs::path path = *setup_.downloads / fmt::format("{}.txt", name);
    // The platform, argument {2}, appears twice: in brackets after the version and again after
    // "kind".
    const std::string content =
        fmt::format("{0} {1} ({2})\nos: {3}\nkind: {2}\n{4}", product_name, product_version, setup_.platform,
                    setup_.os_label, join(lines, "\n"));
    if (const auto written = write_file(path, bytes_of(content)); !written) {
        return std::unexpected{written.error().message};
    }
    opener_.reveal(path);
    return path.native();
}

void Documents::show_licences() {
    if (!setup_.resources) return logger.warn("licences: unknown path");
    opener_.open(*setup_.resources / "licences.txt");
}

void Documents::open_download_page() {
    const std::string& host = setup_.site.download_host;
    // Without a host there is no address to build, and the call does nothing.
    if (!host.empty()) opener_.open(fmt::format("https://{}/download", host));
}

}  // namespace kavex::desktop
