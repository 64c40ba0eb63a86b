/*
 * Builds the failures with which a transfer ends early. Each carries a Stop whose kind and text
 * tell the caller what to do or show. For trouble with local files, the system's details go to the
 * log and the Stop holds just a short code.
 */
#include "stop.hpp"

#include "kavex_base/log.hpp"

namespace kavex::app::ft {
namespace {

constexpr Logger logger{"kavex_app::ft"};

// An error with number 28 is logged as "Some(28)"; number 0 means there is none and is logged as
// "None".
Failure local_failure(std::string_view what, const IoError& error, std::string code) {
    const std::string number = error.code != 0 ? fmt::format("Some({})", error.code) : "None";
    logger.warn("files: {} failed ({}, os {})", what, name_of(error.kind), number);
    return Failure{Stop{.kind = Stop::Kind::Local, .text = std::move(code)}};
}

}  // namespace

Failure paused() {
    return Failure{Stop{.kind = Stop::Kind::Paused, .text = "paused"}};
}

Failure stopped() {
    return Failure{Stop{.kind = Stop::Kind::Stopped, .text = "stopped"}};
}

Failure refused(std::string word) {
    return Failure{Stop{.kind = Stop::Kind::Phone, .text = std::move(word)}};
}

Failure changed(std::size_t item, std::uint64_t size) {
    return Failure{Stop{.kind = Stop::Kind::Changed, .text = "size", .item = item, .size = size}};
}

Failure broken(std::string text) {
    return Failure{Stop{.kind = Stop::Kind::Broken, .text = std::move(text)}};
}

Failure saving(const IoError& error) {
    // Only a full disk has its own code; other write errors share "pc_write".
    return local_failure("saving here", error, error.kind == ErrorKind::StorageFull ? "pc_full" : "pc_write");
}

Failure reading(const IoError& error) {
    return local_failure("reading a chosen file", error, "pc_read");
}

}  // namespace kavex::app::ft
