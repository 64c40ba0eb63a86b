/*
 * Covers the way from raw network facts to the reason why a phone cannot be reached. The first
 * tests fix the helpers: address ranges, the phone's report and the comparison of wifi names. The
 * later ones feed the diagnosis with what the search saw, the phone's last report and our own
 * network, and check which of them decides. What the search saw outranks the report, and the
 * report is compared with our network when the search settles nothing.
 */
#include "kavex_core/diagnosis.hpp"

#include <gtest/gtest.h>

namespace kavex::core {
namespace {

TEST(Addresses, PrivateRangesAndSubnetsEndWhereTheyShould) {
    for (const char* text : {" 10.255.0.1 ", "172.16.0.1", "172.31.255.255", "192.168.0.1"})
        EXPECT_TRUE(is_private_ipv4(text));
    for (const char* text : {"172.15.0.1", "172.32.0.1", "192.169.0.1", "127.0.0.1", ""})
        EXPECT_FALSE(is_private_ipv4(text));

    const Ipv4 address = *Ipv4::parse("192.168.1.77");
    // A /22 keeps the top six bits of the third octet: 1 becomes 0 in the network address, and 3
    // in the broadcast address, where the host bits are all set.
    EXPECT_EQ(subnet_cidr(address, 22), "192.168.0.0/22");
    EXPECT_EQ(broadcast_addr(address, 22)->text(), "192.168.3.255");
    EXPECT_TRUE(in_subnet(address, "192.168.1.9/24"));
    for (const char* cidr :
         {"192.168.2.0/24", "192.168.1.76/31", "192.0.0.0/7", "192.168.1.0 /24", "192.168.1.0"}) {
        EXPECT_FALSE(in_subnet(address, cidr)) << cidr;
    }
}

TEST(BridgeNet, IsReadLenientlyAndSurvivesSaving) {
    const auto report = BridgeNet::from_msg(*Json::parse(R"({"port":70000,"wifi":true,"hs":"1","ssid":"  ",
        "hs_name":" Mine ","ips":[" 10.0.0.2 ","8.8.8.8",5],"nets":[{"sub":" "},7,{"sub":"10.0.0.0/24","gw":1,"hs":1}]})"));
    EXPECT_EQ(
        report.to_json().dump(),
        R"({"hs":0,"hs_name":"Mine","ips":[" 10.0.0.2 "],"nets":[{"gw":null,"hs":1,"sub":"10.0.0.0/24"}],)"
        R"("port":0,"ssid":null,"wifi":1})");
    // Flags are saved as 0 and 1 and empty names as null, so the reader has to take these as well
    // as what the phone sends.
    EXPECT_EQ(BridgeNet::from_msg(report.to_json()), report);
}

TEST(WifiName, LosesItsBandOnlyAfterASeparator) {
    const std::pair<const char*, const char*> cases[] = {
        {"Home - 5GHz", "home"}, {"Home 2.4G", "home"},   {"Home5G", "home5g"},
        {"5ghz", "5ghz"},        {"CAFÉ_2.4GHz", "café"}, {"-5g", ""},
    };
    for (const auto& [name, base] : cases) EXPECT_EQ(same_wifi_name::base(name), base);
}

const LocalSnapshot home{.subnets = {"192.168.1.0/24"}, .gateways = {"192.168.1.1"}, .ssid = "Home"};

BridgeNet phone_on(std::optional<std::string> ssid, NetSlice net) {
    return {.nets = {std::move(net)}, .hs_name = "Mine", .ssid = std::move(ssid), .wifi = true};
}

TEST(Diagnosis, WhatTheSearchSawComesFirst) {
    const auto elsewhere = phone_on("Office", {"10.0.0.0/24"});
    const auto diagnose = [&](const LocalSnapshot& local, SeenFlags seen) {
        return diagnose_unreachable(local, elsewhere, seen, false).to_json().dump();
    };
    // Without a network of our own there is nothing to compare, so the phone's report does not
    // count.
    EXPECT_EQ(diagnose({}, {}), R"({"kind":"computer_offline"})");
    EXPECT_EQ(diagnose(home, {.udp_reply = true, .mdns_hit = true, .tcp_failed = true}),
              R"({"kind":"firewall_blocked","windows":false})");
    EXPECT_EQ(diagnose(home, {.mdns_hit = true, .tcp_failed = true}), R"({"kind":"client_isolation"})");
    // An mDNS hit without a failed connection settles nothing, and the comparison of networks
    // decides.
    EXPECT_EQ(diagnose(home, {.mdns_hit = true}),
              R"({"hs_name":"Mine","kind":"different_network","pc_ssid":"Home","phone_ssid":"Office"})");
}

TEST(Diagnosis, ThenThePhonesReportIsComparedWithOurNetwork) {
    const NetSlice here{"192.168.1.0/24"};
    const NetSlice same_gateway{"192.168.0.0/16", "192.168.1.1"};
    const NetSlice away{"10.0.0.0/24"};
    const std::pair<std::optional<BridgeNet>, const char*> cases[] = {
        {std::nullopt, "phone_wifi_off"},
        {BridgeNet{.nets = {away}}, "phone_wifi_off"},
        {phone_on(std::nullopt, same_gateway), "phone_wifi_off"},
        {phone_on(std::nullopt, away), "different_network"},
        {phone_on("Home-5G", here), "phone_wifi_off"},
        {phone_on("Home-5G", same_gateway), "different_network_named"},
        {phone_on("Office", here), "different_network_named"},
        {phone_on("Home", away), "different_network"},
    };
    for (const auto& [report, name] : cases) {
        EXPECT_EQ(diagnose_unreachable(home, report, {}, false).name(), name)
            << (report ? report->to_json() : Json());
    }
}

TEST(Diagnosis, AnOfferFromOutsideOurSubnetsMeansAnotherNetwork) {
    const auto diagnose = [](const std::vector<std::string>& offered) {
        return diagnose_pairing(home, offered, {}, false).kind;
    };
    EXPECT_EQ(diagnose({"10.0.0.2"}), NetDiag::DifferentNetwork);
    // One offered address inside our subnet is enough to rule out another network, and an empty
    // offer proves nothing.
    EXPECT_EQ(diagnose({"10.0.0.2", "192.168.1.9"}), NetDiag::PhoneWifiOff);
    EXPECT_EQ(diagnose({}), NetDiag::PhoneWifiOff);
}

}  // namespace
}  // namespace kavex::core
