#pragma once

#include "data/page_set.hpp"
#include "engine/bridge.hpp"
#include "engine/calls/missed_calls.hpp"
#include "engine/phone_channel.hpp"
#include "engine/step.hpp"

namespace kavex::engine {

/// Keeps our copies of the phone's contacts, call log and message log up to date, and fetches the
/// contacts' photos.
class DataSync {
public:
    DataSync(Step& step, PhoneChannel& channel, const Bridge& bridge, MissedCalls& missed)
        : step_(step), channel_(channel), bridge_(bridge), missed_(missed) {}

    /// Asks for each list, naming the version that we hold.
    void request_sync();
    void add_contact(std::string_view name, std::string_view to);

    void on_contacts_page(const Json& page);
    void on_calls_page(const Json& page);
    void on_smslog_page(const Json& page);
    void on_list_error(const Json& message);

    /// Asks for each photo once, whether it comes or not.
    void ask_photos();
    void on_photo(const Json& message);

    void on_link_lost();
    void forget() { asked_photos_.clear(); }

private:
    Step& step_;
    PhoneChannel& channel_;
    const Bridge& bridge_;
    MissedCalls& missed_;
    PageSet contacts_;
    PageSet calls_;
    PageSet smslog_;
    IdSet asked_photos_;
};

}  // namespace kavex::engine
