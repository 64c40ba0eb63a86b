/*
 * Builds mDNS questions and reads the answers to find phones on the local network. A response is
 * first cut into records, then TXT, SRV and A records are gathered by name and joined: a service
 * gives the port and host, its TXT record the tags, and its host the addresses. Names are compared
 * in lower case, since DNS ignores case. Packets come from anyone on the network, so each length
 * is checked against the packet before use.
 */
#include "kavex_core/mdns.hpp"

#include <map>

#include "kavex_base/text.hpp"
#include "kavex_core/network.hpp"

namespace kavex::core {
namespace {

using Word = std::uint16_t;

constexpr std::size_t header_size = 12;
constexpr std::size_t question_tail = 4;  // type and class
constexpr std::size_t record_tail = 10;   // type, class, time to live and data length
constexpr Word response_flag = 0x8000;
constexpr Word class_in = 0x0001;
constexpr Word unicast_flag = 0x8000;

enum RecordType : Word { A = 1, Ptr = 12, Txt = 16, Srv = 33 };

constexpr std::size_t max_label = 63;
constexpr std::size_t first_pointer_byte = 0xC0;
constexpr Word pointer_mask = 0x3FFF;
constexpr int max_name_steps = 64;  // all that ends a loop of pointers
// The three counts of a header can claim 3 * 65535 records, so the work for one packet is capped
// here.
constexpr std::size_t max_records = 128;

struct Record {
    std::string owner;  // in lower case
    Word type = 0;
    // Kept beside the data because a name inside it may be compressed, and pointers count from the
    // start of the packet.
    std::size_t data_at = 0;
    ByteView data;
};

// Finds where the records begin. Bytes 4 and 5 of the header hold the number of questions.
std::optional<std::size_t> skip_questions(ByteView packet) {
    std::size_t offset = header_size;
    for (Word left = read_big_endian<Word>(packet, 4); left > 0; --left) {
        const auto name = read_dns_name(packet, offset);
        if (!name || name->end + question_tail > packet.size()) return std::nullopt;
        offset = name->end + question_tail;
    }
    return offset;
}

// For a name that ends at 30, the type is at 30, the class at 32, the time to live at 34, the data
// length at 38 and the data at 40.
std::optional<Record> read_record(ByteView packet, std::size_t offset) {
    const auto name = read_dns_name(packet, offset);
    if (!name || name->end + record_tail > packet.size()) return std::nullopt;
    const std::size_t data_at = name->end + record_tail;
    const auto size = read_big_endian<Word>(packet, data_at - sizeof(Word));
    if (data_at + size > packet.size()) return std::nullopt;
    return Record{
        .owner = to_ascii_lower(name->text),
        .type = read_big_endian<Word>(packet, name->end),
        .data_at = data_at,
        .data = packet.subspan(data_at, size),
    };
}

/// The answer, authority and additional records of a response.
std::vector<Record> read_records(ByteView packet) {
    if (packet.size() < header_size || (read_big_endian<Word>(packet, 2) & response_flag) == 0) return {};
    std::size_t count = 0;
    for (const std::size_t count_at : {6, 8, 10}) count += read_big_endian<Word>(packet, count_at);

    std::vector<Record> records;
    // Records read before a broken one are kept. If the questions cannot be skipped, the loop does
    // not start.
    for (auto offset = skip_questions(packet); offset && records.size() < std::min(count, max_records);) {
        const auto record = read_record(packet, *offset);
        if (!record) break;
        offset = record->data_at + record->data.size();
        records.push_back(*record);
    }
    return records;
}

void read_txt_string(std::string_view text, MdnsHit& hit) {
    if (text == "p=1") hit.pairable = true;
    if (!text.starts_with("t=") || !is_utf8(text)) return;
    for (const std::string_view digits : split(text.substr(2), ',')) {
        // A tag that is not hex turns into empty bytes, which fail the length test like a tag of
        // the wrong size. The other tags of the list still count.
        if (const auto tag = to_array<adv_tag_size>(unhex(trim(digits)).value_or(Bytes{})))
            hit.tags.push_back(*tag);
    }
}

// The data is a row of strings, each after a byte with its length. One that claims to run past the
// end stops the reading, and those before it stay.
void read_txt(ByteView data, MdnsHit& hit) {
    while (!data.empty()) {
        const auto size = std::to_integer<std::size_t>(data.front());
        if (size >= data.size()) return;
        read_txt_string(text_of(data.subspan(1, size)), hit);
        data = data.subspan(1 + size);
    }
}

struct Service {
    std::string instance;
    Word port = 0;
    std::string host;
};

std::optional<Service> read_our_service(ByteView packet, const Record& record) {
    constexpr std::size_t port_at = 4;  // after the priority and the weight
    constexpr std::size_t host_at = 6;
    // The dot asks for an instance label in front of the service name. The owner is in lower case
    // already, so mdns_service must be too.
    if (record.data.size() < host_at || !record.owner.ends_with("." + std::string{mdns_service}))
        return std::nullopt;
    const auto port = read_big_endian<Word>(record.data, port_at);
    const auto host = read_dns_name(packet, record.data_at + host_at);
    if (port == 0 || !host) return std::nullopt;
    return Service{record.owner, port, to_ascii_lower(host->text)};
}

// Only private IPv4 addresses pass, so an answer cannot point us at a host on the internet.
std::optional<Ipv4> read_private_address(ByteView data) {
    if (data.size() != sizeof(Ipv4)) return std::nullopt;
    const Ipv4 address{read_big_endian<std::uint32_t>(data)};
    return is_private_addr(address) ? std::optional{address} : std::nullopt;
}

}  // namespace

// The header stays zero but for the question count, whose low byte is at 5. The top bit of the
// class asks for a reply to us alone instead of to the whole group.
Bytes build_mdns_query(std::string_view name, bool unicast_response) {
    Bytes query(header_size);
    query[5] = std::byte{1};  // one question
    for (const std::string_view label : split(name, '.')) {
        // An empty label would write a zero byte, which ends a name; so a trailing dot adds
        // nothing.
        if (label.empty() || label.size() > max_label) continue;
        query.push_back(static_cast<std::byte>(label.size()));
        append(query, bytes_of(label));
    }
    query.push_back(std::byte{0});
    append(query, big_endian<Word>(Ptr));
    append(query, big_endian<Word>(unicast_response ? class_in | unicast_flag : class_in));
    return query;
}

// Follows compression pointers, yet reports as the end the place after the name where it was first
// met, so that callers go on from there. A label, a pointer and the final zero each take one step.
std::optional<DnsName> read_dns_name(ByteView packet, std::size_t offset) {
    std::vector<std::string> labels;
    std::optional<std::size_t> after_first_pointer;
    for (int steps = 0; steps <= max_name_steps && offset < packet.size(); ++steps) {
        const auto head = std::to_integer<std::size_t>(packet[offset]);
        if (head == 0) return DnsName{join(labels, "."), after_first_pointer.value_or(offset + 1)};

        // Lengths from 64 to 191 are neither a label nor a pointer and make the name invalid.
        if (head <= max_label && offset + head < packet.size()) {
            labels.push_back(repair_utf8(text_of(packet.subspan(offset + 1, head))));
            offset += 1 + head;
        } else if (head >= first_pointer_byte && offset + 1 < packet.size()) {
            if (!after_first_pointer) after_first_pointer = offset + sizeof(Word);
            // The two top bits mark the pointer and the other 14 are the offset: C0 0C leads to
            // 12, just after the header.
            offset = read_big_endian<Word>(packet, offset) & pointer_mask;
        } else {
            break;
        }
    }
    return std::nullopt;
}

// Records may come in any order, so they are gathered before they are joined. A host with two
// addresses gives two hits.
std::vector<MdnsHit> parse_mdns_response(ByteView packet) {
    std::vector<Service> services;
    std::map<std::string, MdnsHit> instances;
    std::map<std::string, std::vector<Ipv4>> hosts;
    for (const Record& record : read_records(packet)) {
        if (record.type == Txt) {
            read_txt(record.data, instances[record.owner]);
        } else if (record.type == Srv) {
            if (const auto service = read_our_service(packet, record)) services.push_back(*service);
        } else if (record.type == A) {
            if (const auto address = read_private_address(record.data))
                hosts[record.owner].push_back(*address);
        }
    }

    std::vector<MdnsHit> hits;
    for (const Service& service : services) {
        // A host without a usable address gets an empty list here and so gives no hit.
        for (const Ipv4 address : hosts[service.host]) {
            // A service without a TXT record gets a default hit, which has no tags.
            MdnsHit& hit = hits.emplace_back(instances[service.instance]);
            hit.addr = address;
            hit.port = service.port;
        }
    }
    return hits;
}

std::vector<MdnsHit> matching_mdns_hits(ByteView packet, const Key& key) {
    auto hits = parse_mdns_response(packet);
    std::erase_if(hits, [&](const MdnsHit& hit) {
        // A hit without tags is dropped too, as none_of holds for an empty list.
        return std::ranges::none_of(hit.tags, [&](ByteView tag) { return is_our_adv_tag(key, tag); });
    });
    return hits;
}

}  // namespace kavex::core
