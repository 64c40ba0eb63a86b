/*
 * Brings the phone's contacts, calls and texts into the stores. `request_sync` sends the version
 * held of each list, and the pages that come back are gathered until `add` yields rows; only then
 * are the stores replaced, the views told and the state marked for saving. Contacts also lead to
 * requests for their photos, which arrive one by one in `on_photo`.
 */
#include "engine/phone_data/data_sync.hpp"

#include "kavex_base/base64.hpp"
#include "kavex_engine/ids.hpp"

#include "data/lists.hpp"

namespace kavex::engine {
namespace {

constexpr std::size_t photos_per_request = 15;

}  // namespace

void DataSync::request_sync() {
    if (!channel_.gate_open()) return;
    const Stores& stores = step_.stores();
    channel_.send({{"t", "contacts_req"}, {"v", stores.contacts_v}});
    channel_.send({{"t", "calls_req"}, {"v", stores.calls_v}});
    channel_.send({{"t", "smslog_req"}, {"v", stores.smslog_v}});
}

void DataSync::add_contact(std::string_view name, std::string_view to) {
    if (channel_.gate_open()) channel_.send({{"t", "add_contact"}, {"name", name}, {"to", to}});
}

void DataSync::on_contacts_page(const Json& page) {
    const auto rows = contacts_.add(page);
    if (!rows) return;
    // Must come before `ask_photos`, which reads the contacts and the own card from the stores.
    step_.stores().set_contacts(contacts_.version(), *rows, contacts_.own_card());
    step_.changed(View::Contacts);
    step_.mark_dirty();
    ask_photos();
}

void DataSync::on_calls_page(const Json& page) {
    const auto rows = calls_.add(page);
    if (!rows) return;
    if (step_.stores().set_calls(calls_.version(), *rows, bridge_.cc())) {
        step_.note("missed badge: unseen={} (sync)", missed_.badge_count());
        step_.changed(View::Missed);
    }
    // Seen calls are sent on only if sharing them with the new rows changed something to tell.
    if (step_.stores().share_seen_rows(missed_.shared(), fresh_id)) missed_.flush_call_seen();
    step_.changed(View::Calls);
    step_.mark_dirty();
}

void DataSync::on_smslog_page(const Json& page) {
    const auto rows = smslog_.add(page);
    if (!rows) return;
    // Hiding and keeping old texts both apply unless the bridge has them off.
    const LogOptions options{.full = smslog_.full(),
                             .hide = !bridge_.is_off("sms_hidden"),
                             .keep_old = !bridge_.is_off("sms_keep_old")};
    const std::size_t left_out =
        step_.stores().set_smslog(smslog_.version(), *rows, options, step_.now(), bridge_.cc());
    if (left_out > 0) step_.note("sms history: {} deleted text(s) left out", left_out);
    step_.changed({View::Threads, View::Thread});
    step_.mark_dirty();
}

void DataSync::on_list_error(const Json& message) {
    step_.note("sync: {} {}", message["t"].text(), message["err"].text());
}

void DataSync::ask_photos() {
    Ids hashes;
    const auto want_photo_of = [&](const Contact& contact) {
        // A hash is asked for once, even if several contacts share it or a later sync brings it
        // again.
        if (contact.ph && asked_photos_.insert(*contact.ph).second) hashes.push_back(*contact.ph);
    };
    for (const Contact& contact : step_.stores().contacts) want_photo_of(contact);
    if (step_.stores().me) want_photo_of(*step_.stores().me);

    // With 32 new hashes, this sends requests of 15, 15 and 2.
    for (const Ids& run : chunks(std::move(hashes), photos_per_request)) {
        channel_.send({{"t", "photos_req"}, {"hs", run}});
    }
}

void DataSync::on_photo(const Json& message) {
    const std::string& hash = message["h"].text();
    auto picture = unb64_standard(message["img"].text());
    // A malformed hash or a picture that doesn't decode is dropped without a word.
    if (!valid_hash(hash) || !picture) return;
    step_.emit(Out::Photo{.hash = hash, .bytes = std::move(*picture)});
    step_.changed(View::Contacts);
}

void DataSync::on_link_lost() {
    // Half-gathered pages go, so that those from the next link start a list of their own.
    contacts_ = {};
    calls_ = {};
    smslog_ = {};
}

}  // namespace kavex::engine
