#include "kavex_app/runtime.hpp"

#include <gmock/gmock.h>

#include "kavex_base/channel.hpp"

#include "doubles.hpp"
#include "fake_devices.hpp"
#include "store/seal.hpp"

namespace kavex::app {
namespace {

using testing::Contains;
using testing::ElementsAre;

struct NoAdapter : ble::Central {
    ble::Result<std::unique_ptr<ble::Adapter>> first_adapter(ble::AdapterSink,
                                                             const std::stop_token&) override {
        return nullptr;
    }
};

class Running : public testing::Test {
protected:
    // Nothing here may touch the machine's own network.
    Running() { setenv("KAVEX_TRANSPORT", "ble", 1); }

    void start() {
        const Services services{.vault = vault,
                                .sound = std::make_shared<audio::FakeDevices>(),
                                .bluetooth = std::make_shared<NoAdapter>()};
        runtime = Runtime::start({.services = services}, folder.path,
                                 [this](const Json& event) { events.send(event); });
    }

    /// The events up to the first that is named `last`, by its "what" or else its "ev".
    std::vector<std::string> events_until(std::string_view last) {
        std::vector<std::string> names;
        while (names.empty() || names.back() != last) {
            // Kept whole, so that a test can check the other fields of the event it waited for. If
            // none comes within 30 s, value() throws and the test fails.
            latest = events.receive_for(30s).value();
            names.push_back((latest.contains("what") ? latest["what"] : latest["ev"]).text());
        }
        return names;
    }

    void save_paired() {
        vault->key = core::random<32>();
        folder.write("state.bin", text_of(seal(*vault->key, paired_state())));
    }

    DataFolder folder;
    std::shared_ptr<MemoryVault> vault = std::make_shared<MemoryVault>();
    Channel<Json> events;
    Json latest;
    // Declared last and so destroyed first, because its event callback uses `events`.
    std::unique_ptr<Runtime> runtime;
};

TEST_F(Running, AStateThatOpensLateReplacesTheEngine) {
    save_paired();
    vault->refusal = VaultErr::unavailable(-1);
    start();
    events_until("reload");
    EXPECT_EQ(runtime->view("link")["paired"], false);
    EXPECT_THAT(runtime->log_lines(),
                Contains("storage: the keyring did not open, the saved pairing waits (the window asks)"));
    // The vault still refuses, so this try changes nothing and is answered with "locked".
    runtime->command({{"cmd", "storage_retry"}});
    events_until("storage");
    EXPECT_EQ(latest["data"], "locked");

    vault->refusal.reset();
    runtime->command({{"cmd", "storage_retry"}});
    const auto names = events_until("storage");
    // The restored engine is announced before the answer to the retry, so whoever waits for
    // "storage" can already read the paired state.
    EXPECT_THAT(std::span{names}.last(4), ElementsAre("threads", "missed", "reload", "storage"));
    EXPECT_EQ(runtime->view("storage"), "ok");
    EXPECT_EQ(runtime->view("link")["paired"], true);
    EXPECT_THAT(runtime->log_lines(),
                Contains("storage: the keyring opened on a later try, the pairing is back"));
}

TEST_F(Running, AStateThatTheEngineRefusesIsKept) {
    // This is readable JSON, but its key is a number, which the engine does not take. The file
    // must survive under the other name before a fresh sealed state replaces it.
    folder.write("state.bin", R"({"static_priv":7})");
    start();
    runtime->stop();
    EXPECT_EQ(folder.read("state.lost.bin"), R"({"static_priv":7})");
    EXPECT_TRUE(is_sealed(folder.read("state.bin")));
}

TEST_F(Running, BluetoothTroubleIsToldWhileBluetoothIsWanted) {
    save_paired();
    start();
    events_until("bluetooth");
    EXPECT_EQ(latest["ok"], false);
    EXPECT_EQ(runtime->view("bluetooth"), latest["why"]);

    // Without a pairing Bluetooth is no longer wanted, so the trouble is taken back with an empty
    // reason, although there is still no adapter.
    runtime->command({{"cmd", "unpair"}});
    events_until("bluetooth");
    EXPECT_EQ(latest, (Json{{"ev", "bluetooth"}, {"ok", true}, {"why", ""}}));
}

TEST_F(Running, StoppingSavesWhatWasJustPostedAndLeavesAHarmlessHandle) {
    save_paired();
    start();
    for (const auto* body : {"First", "Second"}) {
        runtime->command({{"cmd", "send_sms"}, {"to", "+15550100"}, {"body", body}});
    }
    // Called right after the commands, with no wait for an event. "Second" is the later one, so
    // finding it in the file shows that stopping did not cut the posted work short. Afterwards the
    // calls below still answer, with nothing in them.
    runtime->stop();
    EXPECT_THAT(unseal(*vault->key, folder.read("state.bin")).value(), testing::HasSubstr("Second"));
    EXPECT_TRUE(runtime->view("link").is_null());
    EXPECT_EQ(runtime->thumb("p:1"), std::nullopt);
}

}  // namespace
}  // namespace kavex::app
