#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "kavex_base/bytes.hpp"
#include "kavex_base/time.hpp"
#include "kavex_core/crypto.hpp"
#include "kavex_core/diagnosis.hpp"
#include "kavex_lan/snapshot.hpp"

/// The local-network link: finds the phone, and carries frames that it never reads over one TCP connection.
namespace kavex::lan {

struct Connected {
    std::string host;
    std::string via;                  ///< "last", "gateway", "mdns", "broadcast", "qr", "code" or "callback".
    std::uint16_t port = 0;           ///< 0 when it was the phone that called.
    std::uint16_t callback_port = 0;  ///< Where the phone can call us; 0 when nothing listens.
    bool hotspot = false;             ///< The phone is this computer's gateway.
};

struct Closed {
    std::string reason;
};

struct Frame {
    Bytes bytes;
    /// To be kept until the frame has been handled. The link stops reading while the receipts of a few MiB
    /// are out, so that no host on the network can fill the receiver's queue.
    std::shared_ptr<void> receipt;
};

/// A round of searching failed; the search goes on.
struct NotFound {
    std::string note;
    core::NetDiag diag;
};

/// A line for the event log.
struct Note {
    std::string text;
};

/// A connection's `Frame`s come after its `Connected` and before its `Closed`.
using Event = std::variant<Connected, Closed, Frame, NotFound, Note>;

/// Called on the link's threads; it must not wait.
using EventSink = std::function<void(Event)>;

/// How long a connection may bring nothing before it counts as dead.
struct SilenceLimits {
    Duration unverified = 95s;  ///< Pairing may be waiting for the phone's owner.
    Duration verified = 40s;
};

class Worker;

/// The handle of the thread "kavex-lan". No operation waits; each only leaves a command for that thread.
/// A search ends with its connection, and the end of a connection starts no new search.
class Lan {
public:
    Lan(EventSink events, SnapshotSource snapshot, SilenceLimits silence = {});
    /// Disconnects without an event, and joins the link's threads.
    ~Lan();

    /// Looks for the paired phone, and takes its own call. Keeps a connection that exists.
    void search(const core::Key& key, std::optional<core::Place> last, std::optional<core::BridgeNet> net);

    // These two drop a connection that exists, without an event.
    /// Looks for the phone that showed a QR code with these addresses; `port` is 0 when it named none.
    void pair(std::vector<std::string> addrs, std::uint16_t port);
    /// Looks for a phone to ask about a typed code: none in `skip`, and those in `behind` after the others.
    void pair_code(std::vector<core::Place> skip, std::vector<core::Place> behind,
                   std::optional<core::Place> last);

    /// Dropped without a connection. An empty frame, or one above 2 MiB, ends the connection.
    void write(Bytes frame);

    /// Once the peer has proved to be the phone, its frames may have 2 MiB in place of 16 KiB.
    void set_verified(bool verified);

    /// `Closed` follows, if there was a connection.
    void disconnect();

    /// Ends the search and the connection, without an event. The link takes further commands.
    void stop();

private:
    std::unique_ptr<Worker> worker_;
};

}  // namespace kavex::lan
