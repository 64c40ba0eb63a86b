/*
 * Drives a real Ble through a fake Bluetooth stack whose connects block until the test answers
 * them. The test and the worker meet over channels: a scan or connect call reports to the test,
 * which replies through the stored sinks or with an MTU, then reads the resulting events in order.
 * Because a connect stays pending, a test can queue events behind it and then decide how it ends.
 */
#include <atomic>

#include <gtest/gtest.h>

#include "kavex_base/channel.hpp"
#include "kavex_ble/ble.hpp"

// What the stand-in BlueZ can't stage: events that wait in the queue at exactly the wrong moment.
namespace kavex::ble {
namespace {

constexpr Duration patience = 60s;

const Advertisement phone{.peripheral_id = "phone", .services{"7e1a0001-5b8f-4c2a-9d3e-2f6a1b0c9d01"}};

class FakePeripheral : public Peripheral {
public:
    explicit FakePeripheral(std::size_t mtu) : mtu_(mtu) {}

    Result<std::vector<Characteristic>> discover(Duration) override {
        return std::vector<Characteristic>{{.id = "control", .uuid = "7e1a0002-5b8f-4c2a-9d3e-2f6a1b0c9d01"}};
    }
    Result<> subscribe(const Characteristic&) override { return {}; }
    [[nodiscard]] std::size_t mtu() const override { return mtu_; }
    Result<> write(const Characteristic&, ByteView, Write, const std::stop_token&) override { return {}; }
    void disconnect(Duration) override {}

private:
    std::size_t mtu_;
};

/// The test's end of the radio. A connect waits until the test gives an MTU, or nothing for a failure.
struct Air {
    AdapterSink adapter_events;
    std::atomic<int> failing_scans = 0;
    Channel<bool> scans;
    Channel<ConnectionSink> connects;
    Channel<std::optional<std::size_t>> connect_results;
};

class FakeAdapter : public Adapter {
public:
    explicit FakeAdapter(Air& air) : air_(air) {}

    [[nodiscard]] Power power() const override { return Power::Unknown; }
    void stop_scan() override {}

    Result<> start_scan(std::string_view) override {
        // A failing scan sends nothing to `scans`, so a value there means that a scan did start.
        if (air_.failing_scans-- > 0) return std::unexpected{"busy"};
        air_.scans.send(true);
        return {};
    }

    Result<std::unique_ptr<Peripheral>> connect(const std::string&, Duration, ConnectionSink sink) override {
        // The sink goes out before the wait, so the test can deliver notifications while the
        // connect is still pending.
        air_.connects.send(std::move(sink));
        // A closed channel and an explicit empty result both end as a failed connect.
        const auto mtu = air_.connect_results.receive().value_or(std::nullopt);
        if (!mtu) return std::unexpected{"out of range"};
        return std::make_unique<FakePeripheral>(*mtu);
    }

private:
    Air& air_;
};

struct FakeCentral : Central, Air {
    Result<std::unique_ptr<Adapter>> first_adapter(AdapterSink sink, const std::stop_token&) override {
        adapter_events = std::move(sink);
        return std::make_unique<FakeAdapter>(*this);
    }
};

class BleWorker : public testing::Test {
protected:
    void SetUp() override { next<Ready>(); }
    // Releases a connect that is still waiting, which could otherwise block the worker while
    // `link` is destroyed.
    void TearDown() override { air->connect_results.close(); }

    template <typename Expected>
    Expected next() {
        // Skips nothing: a timeout or an event of another type throws, and so fails the test.
        return std::get<Expected>(events.receive_for(patience).value());
    }

    ConnectionSink hear_phone() {
        // Waiting for the scan also ensures that `first_adapter` has stored `adapter_events`
        // before it is called here.
        EXPECT_TRUE(air->scans.receive_for(patience));
        air->adapter_events(phone);
        return air->connects.receive_for(patience).value();
    }

    std::shared_ptr<FakeCentral> air = std::make_shared<FakeCentral>();
    Channel<Event> events;
    // Declared last so that it is destroyed first, while `events`, which its callback uses, still
    // exists.
    Ble link{[this](Event event) { events.send(std::move(event)); }, air};
};

TEST_F(BleWorker, TheValueSizeFollowsTheMtu) {
    link.scan({}, true);
    // Three bytes come off the MTU, up to 512: 24 gives 21, and 600 gives 512 rather than 597.
    // Both 0 and 23 give 182, as 185 would.
    for (const auto& [mtu, size] : {std::pair{0, 182}, {23, 182}, {24, 21}, {515, 512}, {600, 512}}) {
        const auto connection = hear_phone();
        air->connect_results.send(mtu);
        EXPECT_EQ(next<Connected>().value_size, size) << mtu;
        connection(ConnectionLost{});
        next<Disconnected>();
    }
}

TEST_F(BleWorker, AScanThatFailedIsTriedAgain) {
    air->failing_scans = 1;
    link.scan({}, true);
    EXPECT_TRUE(air->scans.receive_for(patience));
}

TEST_F(BleWorker, WhatWasHeardDuringAFailedAttemptStartsNoFurtherOnes) {
    link.scan({}, true);
    hear_phone();
    for (int i = 0; i < 10; ++i) air->adapter_events(phone);
    // Queued behind the ten advertisements, so `Unavailable` shows that they have been handled
    // before `connects` is checked.
    air->adapter_events(Power::Off);
    air->connect_results.send(std::nullopt);
    next<Unavailable>();
    EXPECT_EQ(air->connects.size(), 0);
}

TEST_F(BleWorker, EarlyFramesFollowConnectedAndAnOldConnectionIsNotHeard) {
    link.scan({}, true);
    const auto failed = hear_phone();
    air->connect_results.send(std::nullopt);

    const auto current = hear_phone();
    // The sizes tell the sources apart: 1 is the old connection, 2 another characteristic, and 3
    // the frame that must arrive.
    failed(Notification{"control", Bytes(1)});
    failed(ConnectionLost{});
    current(Notification{"other", Bytes(2)});
    current(Notification{"control", Bytes(3)});
    air->connect_results.send(185);
    next<Connected>();
    EXPECT_EQ(next<Control>().frame.size(), 3);
}

}  // namespace
}  // namespace kavex::ble
