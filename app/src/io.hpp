#pragma once

#include "call_sound.hpp"
#include "ft/file_transfer.hpp"
#include "links/bluetooth_link.hpp"
#include "links/lan_link.hpp"
#include "relay/manager.hpp"
#include "store/storage.hpp"
#include "wifi/wifi_path.hpp"

namespace kavex::app {

/// What the runtime thread shares with its handle.
struct Shared {
    std::shared_ptr<Queue> queue = std::make_shared<Queue>();
    FileTransfer files{[queue = queue](engine::FtIn event) { queue->post(std::move(event)); }};
};

/// Owns all that acts on the world for the engine, and carries the engine's outputs out.
class Io {
public:
    Io(const AppInfo& info, const std::filesystem::path& data_dir, Shared& shared, const EventSink& sink);

    void apply(const engine::Engine& engine, engine::Outs outs);

    /// Tells the pages of a view that has changed.
    void announce(const engine::Engine& engine, std::string_view view) const;
    /// Makes up for an announcement that `apply` put off, once it is due. Due on every turn of the loop;
    /// `ticking` on a turn that is the tick.
    void announce_postponed(const engine::Engine& engine, Instant now, bool ticking);

    /// Ends every link, stream and transfer, for an engine that is about to go.
    void stop_everything();

    BluetoothLink bluetooth;
    RelayManager relay;
    CallSound sound;
    Storage store;

private:
    Io(const AppInfo& info, const std::filesystem::path& data_dir, Shared& shared, const EventSink& sink,
       LinkChoice choice);

    void apply_ble(const engine::BleCmd& command, const engine::LinkFacts& facts);
    void on_changed(const engine::Engine& engine, std::string_view view);

    Shared& shared_;
    const EventSink& sink_;
    bool contacts_postponed_ = false;
    Instant contacts_told_{};  ///< When the pages last heard of the contacts.

    LanLink lan_;
    WifiPath wifi_;
};

}  // namespace kavex::app
