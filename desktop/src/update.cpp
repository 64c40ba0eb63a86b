/*
 * Asks the update site through curl which version is newest, and notifies the user of one above
 * the running version. watch() starts a chain in which each finished question posts the next. An
 * answer replaces newest_ even when it offers nothing, and a marker file in the data directory
 * keeps the version last told from being announced again.
 */
#include "update.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "kavex_base/fd.hpp"
#include "kavex_base/text.hpp"
#include "kavex_desktop/product.hpp"

#include "logger.hpp"

namespace kavex::desktop {
namespace {

constexpr Duration check_interval = 24h;
constexpr Duration retry_interval = 2h;
constexpr std::size_t max_answer_size = 256_KiB;

using Version = std::array<std::uint32_t, 3>;

/// Up to three numbers; those left out count as 0.
std::optional<Version> numbers(std::string_view text) {
    // Five digits make at most 99999, which fits 32 bits, so the parsed number below is used
    // without a check.
    constexpr std::size_t max_digits = 5;
    // The zeros fill in for missing parts: "1.10" becomes 1.10.0, which is above 1.9.1 because
    // numbers are compared and not text.
    Version version{};
    const auto parts = split(trim(text), '.');
    if (parts.size() > version.size()) return std::nullopt;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string_view part = parts[i];
        if (part.empty() || part.size() > max_digits || !std::ranges::all_of(part, is_ascii_digit)) {
            return std::nullopt;
        }
        version[i] = *parse_number<std::uint32_t>(part);
    }
    return version;
}

std::string with_version(std::string label, const std::string& version) {
    constexpr std::string_view placeholder = "%s";
    // The search resumes where the version was put in, so a version that held "%s" would loop
    // forever; newer() lets only digits and dots through.
    for (auto at = label.find(placeholder); at != std::string::npos; at = label.find(placeholder, at)) {
        label.replace(at, placeholder.size(), version);
    }
    return label;
}

}  // namespace

std::optional<std::string> newer(const Json& answer, std::string_view platform, std::string_view running) {
    const Json& client = answer["clients"][platform];
    const std::string_view version = trim(client["version"].text());
    const auto offered = numbers(version);
    const auto current = numbers(running);
    if (client["status"] != "live" || !offered || !current || *offered <= *current) return std::nullopt;
    return std::string{version};
}

// An empty host turns the checks off.
void UpdateCheck::watch() {
    if (!setup_.site.update_host.empty()) ask_after(setup_.site.first_check);
}

void UpdateCheck::ask_after(Duration wait) {
    loop_.post_after(wait, [this] { ask(); });
}

void UpdateCheck::ask() {
    // "-q" must come first for curl to skip its config file, "-f" makes an HTTP error a failure,
    // and "=https" permits no other protocol.
    const std::vector<std::string> curl{
        "/usr/bin/curl",
        "-q",
        "-fsS",
        "--proto",
        "=https",
        "--max-time",
        "20",
        "--max-filesize",
        std::to_string(max_answer_size),
        fmt::format("https://{}/v1/app/android/latest", setup_.site.update_host)};
    // The limit is given twice because curl's own does not hold for an answer sent in chunks.
    processes_.run(curl, max_answer_size, [this](const std::optional<std::string>& output) {
        const auto answer = Json::parse(output.value_or(""));
        answer ? on_answer(*answer) : update_logger.info("update: the site did not answer");
        // Any answer that parses, even "{}", earns the long wait.
        ask_after(answer ? check_interval : retry_interval);
    });
}

void UpdateCheck::on_answer(const Json& answer) {
    newest_ = newer(answer, setup_.platform, product_version);
    update_logger.info("update: {}", newest_.value_or("this is the newest"));
    if (newest_) tell_update(*newest_);
    pages_.native_prefs_changed();
}

void UpdateCheck::tell_update(const std::string& version) {
    const auto marker = setup_.data_dir / "update_told";
    if (read_file(marker) == version) return;

    const toast::Spec notification{.title = with_version(state_.labels["update"], version),
                                   .body = state_.labels["update_btn"],
                                   .labels = state_.labels.toast_labels(),
                                   .silent = true,
                                   .kind = toast::Kind::Update};
    // The marker is written only in this callback, so a notification that was refused is tried
    // again at the next check.
    toaster_.show(notification, [marker, version] {
        if (const auto written = write_file(marker, bytes_of(version)); !written) {
            logger.warn("update: could not write that it was told: {}", written.error().message);
        }
    });
}

}  // namespace kavex::desktop
