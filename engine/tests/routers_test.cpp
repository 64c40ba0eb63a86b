/*
 * Drives a paired engine through its command and view strings, and checks what comes back for
 * missing arguments, unknown names and empty state. Commands go through the rig into the engine,
 * which answers bad ones in its notes. The last test follows one message from the phone to the
 * order of that step's outputs.
 */
#include "kavex_base/text.hpp"

#include "fixtures.hpp"

namespace kavex::engine {
namespace {

using WindowContract = PairedEngine;

TEST_F(WindowContract, EveryCommandIsKnownAndCanDoWithoutItsArguments) {
    constexpr auto names =
        "internet pair_text pair_code pair_image pair_cancel pair_replace dial answer hangup mute dtmf heard "
        "call_sim calls_seen wifi_check send_sms retry_sms read delete_sms delete_thread refresh add_contact "
        "files_send files_accept files_decline files_cancel files_reset browse_show browse_more browse_hide "
        "browse_wake browse_again browse_get log_offer log_confirm log_decline log_cancel log_reset "
        "adb_qr_close unpair";
    for (const std::string_view name : words(names)) command({{"cmd", name}});
    EXPECT_THAT(notes(), Not(Contains(testing::StartsWith("button: unknown"))));

    // A command that is not an object has no name to show, so the note ends after the space.
    command(7);
    EXPECT_EQ(notes().back(), "button: unknown ");
}

TEST_F(WindowContract, EveryViewHasItsShapeEvenWhenThereIsNothingToShow) {
    for (const char* list : {"calls", "threads", "thread", "contacts"})
        EXPECT_EQ(view(list), Json::array()) << list;
    for (const char* object : {"link", "files", "log", "browse", "browse_items", "code_check"}) {
        EXPECT_TRUE(view(object, "photo:0").is_object()) << object;
    }
    for (const char* none : {"call", "adbqr", "call_time", "storage", "Link"})
        EXPECT_EQ(view(none), nullptr) << none;
    EXPECT_EQ(view("missed"), 0);
}

TEST_F(WindowContract, AStepEndsWithItsSaveAndThenEachChangedViewOnce) {
    phone.send({{"t", "ring"}, {"id", "c1"}});
    advance(2s);
    clear();
    // Saves keep two seconds apart, so moving the clock makes the next one due. As no tick runs
    // here, the phone's message is the step that brings it out.
    now = after(now, 2s);
    phone.send({{"t", "end"}, {"id", "c1"}, {"ask", 1}});

    EXPECT_THAT(changed(), ElementsAre("missed", "call"));
    EXPECT_TRUE(std::holds_alternative<Out::Save>(outs.at(outs.size() - 3)));
    EXPECT_TRUE(std::holds_alternative<Out::Changed>(outs.at(outs.size() - 2)));
}

}  // namespace
}  // namespace kavex::engine
