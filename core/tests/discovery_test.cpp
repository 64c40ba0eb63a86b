/*
 * Checks the two ways to find a phone on the local network: a probe with a signed reply, and mDNS.
 * Both have to pick our phone out of traffic that anyone can send, so the tests build whole
 * messages byte by byte and then damage them. In the mDNS tests the string literals end in sv,
 * because a DNS name contains zero bytes that would end a plain C string.
 */
#include "kavex_core/discovery.hpp"

#include <gtest/gtest.h>

#include "kavex_core/mdns.hpp"

namespace kavex::core {
namespace {

using namespace std::string_view_literals;

TEST(Probe, OnlyAnIntactReplyToOurNonceCounts) {
    const Key key = random<32>();
    const ProbeNonce nonce = random<8>();
    EXPECT_EQ(build_probe(key, nonce),
              concat({bytes_of("KvD1\1"), nonce, slice<8>(hmac(key, {bytes_of("kavex-probe1"), nonce}))}));

    // Signs whatever port and flags it is given, so the refusal of port 0 below comes from the
    // port and not from a bad MAC.
    const auto reply_with = [&](std::string_view port_and_flags) {
        const Bytes body = concat({nonce, *unhex(port_and_flags)});
        return concat({bytes_of("KvD1\2"), body, slice<8>(hmac(key, {bytes_of("kavex-reply1"), body}))});
    };
    const Bytes reply = reply_with("bacd03");
    // 0xbacd is 47821, sent big-endian.
    EXPECT_EQ(parse_reply(reply, key, nonce), (ProbeReply{.port = 47821, .hotspot = true}));
    EXPECT_FALSE(parse_reply(reply_with("000000"), key, nonce));
    EXPECT_FALSE(parse_reply(slice<23>(reply), key, nonce));
    for (std::size_t at = 0; at < reply.size(); ++at) {
        Bytes changed = reply;
        changed[at] ^= std::byte{2};
        EXPECT_FALSE(parse_reply(changed, key, nonce)) << at;
    }
}

TEST(Mdns, AsksForOurService) {
    // The header holds one question and is zero otherwise. The question ends with type 12, PTR,
    // and a class whose top bit asks for a unicast answer.
    EXPECT_EQ(text_of(build_mdns_query("_kavex._tcp.local.", true)),
              "\0\0\0\0\0\1\0\0\0\0\0\0\6_kavex\4_tcp\5local\0\0\x0c\x80\1"sv);
}

TEST(Mdns, FollowsPointersButNotInCircles) {
    const auto name = read_dns_name(bytes_of("\1b\0\1a\xC0\0"sv), 3);
    EXPECT_EQ(name->text, "a.b");
    // The name ends after its pointer, at 7, and not where the pointer led. A record parser
    // continues from this place.
    EXPECT_EQ(name->end, 7);
    for (const std::string_view bad :
         {"\xC0\0"sv, "\1a\xC0\0"sv, "\xC0\x09"sv, "\xC0"sv, "\1a"sv, "\5a\0"sv, "\x40\0"sv}) {
        EXPECT_FALSE(read_dns_name(bytes_of(bad), 0));
    }
}

Bytes record(std::string_view owner, std::uint16_t type, ByteView data) {
    // The six zero bytes stand for class and lifetime.
    return concat({bytes_of(owner), big_endian(type), Bytes(6),
                   big_endian(static_cast<std::uint16_t>(data.size())), data});
}

Bytes counted(const std::string& text) {
    return concat({Bytes{static_cast<std::byte>(text.size())}, bytes_of(text)});
}

TEST(Mdns, FindsEachPrivateAddressOfAPhoneEvenInADamagedResponse) {
    const Key key = random<32>();
    const std::string our_tag = hex(bytes_of("xy")) + hex(slice<4>(hmac(key, bytes_of("tagxy"))));
    // Points to offset 12, right after the header, where the first record's owner name begins.
    // That record has to stay first in the response.
    const auto instance = "\xC0\x0C"sv;
    const auto host = "\4host\0"sv;
    const Bytes place = concat({*unhex("00000000bacd"), bytes_of("\4HOST\0"sv)});
    Bytes response = concat({
        *unhex("000084000000012c00000000"),
        record("\1p\6_KAVEX\4_tcp\5local\0"sv, 33, place),
        record("\1q\5_http\4_tcp\5local\0"sv, 33, place),
        record(instance, 16, concat({counted("t=AABBCCDDEEFF, " + our_tag + ",zz,aabbcc"), counted("p=1")})),
        record(host, 1, *unhex("0a000001")),
        record(host, 1, *unhex("08080808")),
        record(host, 1, *unhex("c0a80002")),
        slice<12>(record(host, 1, *unhex("0a000003"))),
    });

    const auto hits = matching_mdns_hits(response, key);
    ASSERT_EQ(hits.size(), 2);
    EXPECT_EQ(hits[1].addr.text(), "192.168.0.2");
    EXPECT_EQ(hits[1].port, 47821);
    EXPECT_EQ(hits[1].tags.size(), 2);
    EXPECT_TRUE(hits[1].pairable);
    EXPECT_TRUE(matching_mdns_hits(response, random<32>()).empty());

    response[2] = std::byte{0};  // now it is a query
    EXPECT_TRUE(parse_mdns_response(response).empty());
}

}  // namespace
}  // namespace kavex::core
