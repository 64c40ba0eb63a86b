#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "kavex_base/bytes.hpp"
#include "kavex_base/time.hpp"

/// What passes between the engine, which negotiates transfers and browse sessions with the phone, and the
/// workers that move the bytes. All sizes are in bytes.
namespace kavex::engine {

/// A file on this computer, to be sent.
struct FtFile {
    std::string path;
    std::string name;
    std::string mime;
    std::uint64_t size = 0;
};

/// An item on the phone, to be fetched.
struct FtPick {
    std::string id;
    std::string name;
    std::uint64_t size = 0;
};

/// An item of one of the phone's lists.
struct FtEntry {
    std::string id;
    std::string name;
    std::uint64_t size = 0;
    std::uint64_t ts = 0;     ///< ms since 1970
    std::uint64_t added = 0;  ///< ms since 1970; 0 when the phone doesn't say
    std::optional<std::uint64_t> dur;
};

/// One file of a transfer, as the window lists it.
struct FtItem {
    std::string name;
    std::uint64_t size = 0;
};

/// How to reach the phone's file server for one transfer or browse session.
struct FtServer {
    std::vector<std::string> hosts;  ///< IPv4 addresses
    std::uint16_t port = 0;
    std::string id;  ///< the phone's name for the transfer or session
    ByteArray<32> key{};
    std::string cipher;  ///< "chacha", or anything else for AES
};

struct FtCmdCases {
    /// Stops any run and starts a new one.
    struct Start {
        FtServer server;
        std::vector<FtFile> files;  ///< what to send, unless `recv`
        std::vector<FtPick> picks;  ///< what to fetch; none means the phone's own offer
        std::string folder;         ///< where received files go
        Duration reach{};           ///< how long to try for the server
        bool recv = false;
        bool narrow = false;  ///< at most two connections at once
    };
    struct Pause {};
    struct Resume {};
    /// The run's `FtIn::Done` follows.
    struct Cancel {};
    struct BrowseOpen {
        FtServer server;
    };
    /// Answered by `FtIn::BrowseItems` or `FtIn::BrowseFailed` with the same `seq`.
    struct BrowseList {
        std::string kind;          ///< "photo", "video" or "file"
        std::uint64_t before = 0;  ///< ms since 1970; 0 for the newest items
        std::uint32_t seq = 0;
        std::uint32_t limit = 0;
    };
    struct BrowseStop {
        bool clear_cache = false;
    };

    using Variant = std::variant<Start, Pause, Resume, Cancel, BrowseOpen, BrowseList, BrowseStop>;
};

struct FtCmd : FtCmdCases, FtCmdCases::Variant {
    using variant::variant;
};

struct FtInCases {
    /// The server took a run's first connection.
    struct Answered {
        Duration took{};
    };
    /// The files of the phone's offer, as its server lists them.
    struct Offer {
        std::vector<FtItem> items;
    };
    /// The totals so far.
    struct Progress {
        std::uint64_t moved = 0;
        std::uint64_t done = 0;
    };
    struct Done {
        std::string why;                 ///< empty when `ok`
        std::vector<std::string> saved;  ///< full paths of the files written here
        bool ok = false;
    };
    /// So many of the picked items are no longer on the phone.
    struct Gone {
        std::uint64_t count = 0;
    };
    struct BrowseItems {
        std::vector<FtEntry> entries;
        std::uint32_t seq = 0;
        bool more = false;
        bool partial = false;  ///< the phone lists only what its user chose to share
    };
    struct BrowseFailed {
        std::string why;
        std::uint32_t seq = 0;
    };
    struct BrowseClosed {
        std::string key;  ///< the session's id
        std::string why;
    };
    struct Note {
        std::string text;
    };

    using Variant =
        std::variant<Answered, Offer, Progress, Done, Gone, BrowseItems, BrowseFailed, BrowseClosed, Note>;
};

struct FtIn : FtInCases, FtInCases::Variant {
    using variant::variant;
};

}  // namespace kavex::engine
