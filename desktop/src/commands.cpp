/*
 * Fills a table in five groups, tying each name to the object that does the work. Commands added
 * with add answer as soon as their effect returns. Those added with add_async are handed the reply
 * itself, for an answer that comes later or may be an error. The declared parameter types are what
 * allows the effects to read their arguments without checks.
 */
#include "commands.hpp"

#include "kavex_desktop/product.hpp"

#include "texts_in.hpp"

namespace kavex::desktop {
namespace {

using enum CommandTable::Type;

bool switched_on(const Json& arguments) {
    return arguments["on"] == true;
}

// Copies the reply, because the returned function may run long after the command's effect has
// returned.
std::function<void()> reply_null(const Reply& reply) {
    return [reply] { reply(Json()); };
}

}  // namespace

CommandTable Commands::table() {
    CommandTable table;
    add_runtime_commands(table);
    add_file_commands(table);
    add_preference_commands(table);
    add_permission_commands(table);
    add_window_commands(table);
    return table;
}

void Commands::add_runtime_commands(CommandTable& table) {
    table.add_async("view", {{"what", Text}, {"arg", Text}}, [this](const Json& args, const Reply& reply) {
        // The work takes a copy of the arguments, since it may run on a worker after this effect
        // has returned. The reply is the second step and gets the view on the main thread.
        background.run([&runtime = backends.runtime,
                        args] { return runtime.view(args["what"].text(), args["arg"].text()); },
                       reply);
    });
    table.add_async("log_lines", {}, [this](const Json&, const Reply& reply) {
        background.run([&runtime = backends.runtime] { return Json(runtime.log_lines()); }, reply);
    });
    table.add("command", {{"cmd", Anything}}, [this](const Json& args) {
        backends.runtime.command(args["cmd"]);
        // The outer "cmd" holds the whole command and the inner one its name, as in {"cmd":
        // {"cmd": "hangup"}}. Hanging up quiets the ring here, without waiting for the runtime's
        // event about the call.
        if (args["cmd"]["cmd"] == "hangup") ring.quiet_now();
    });
}

void Commands::add_file_commands(CommandTable& table) {
    // This answers at once, yet uses add_async for the error reply, which a command made with add
    // cannot give.
    table.add_async("save_log", {{"name", Text}, {"lines", TextList}},
                    [this](const Json& args, const Reply& reply) {
                        const auto path = documents.save_log(args["name"].text(), texts_in(args["lines"]));
                        path ? reply(Json(*path)) : reply(std::unexpected{path.error()});
                    });
    // Answers null whether or not a file was sent.
    table.add_async("files_pick", {},
                    [this](const Json&, const Reply& reply) { drops.pick_and_send(reply_null(reply)); });
    table.add_async("files_show", {{"name", OptionalText}}, [this](const Json& args, const Reply& reply) {
        documents.show_received(args["name"].text(), reply_null(reply));
    });
    table.add("update_open", {}, [this](const Json&) { documents.open_download_page(); });
    table.add("licences_show", {}, [this](const Json&) { documents.show_licences(); });
}

void Commands::add_preference_commands(CommandTable& table) {
    table.add_async("native_prefs", {}, [this](const Json&, const Reply& reply) {
        // The permissions arrive by callback, so the other values are read only then and show the
        // state at the time of the reply.
        permissions.read([this, reply](Json snapshot) {
            reply(snapshot.set("autostart", preferences.read_autostart())
                      .set("dnd", state.dnd)
                      .set("menu_bar_only", state.menu_bar_only)
                      .set("reduce_transparency", backends.screens.reduce_transparency())
                      .set("tray", backends.tray.hosted())
                      .set("version", product_version)
                      .set("update", update.newest()));
        });
    });
    table.add("set_dnd", {{"on", Flag}}, [this](const Json& args) {
        preferences.set_dnd(switched_on(args));
        // Answers with the state after the change instead of echoing the argument, so the page
        // learns what is in force.
        return state.dnd;
    });
    table.add("set_autostart", {{"on", Flag}},
              [this](const Json& args) { return preferences.set_autostart(switched_on(args)); });
    table.add("set_menu_bar_only", {{"on", Flag}},
              [this](const Json& args) { return preferences.set_menu_bar_only(switched_on(args)); });
    table.add("set_native_labels", {{"labels", TextMap}}, [this](const Json& args) {
        // Notifications take their labels from the same state, so later ones use the new texts
        // too.
        state.labels = Labels{args["labels"]};
        indicators.refresh();
    });
    table.add("broadcast_prefs", {}, [this](const Json&) { pages.emit({{"ev", "prefs_sync"}}); });
}

void Commands::add_permission_commands(CommandTable& table) {
    // "openSettings" makes no difference here: there is no settings pane that all desktops share.
    table.add_async("request_notifications", {{"openSettings", Flag}},
                    [this](const Json&, const Reply& reply) { permissions.request_notifications(reply); });
    table.add_async("request_mic", {{"openSettings", Flag}},
                    [this](const Json&, const Reply& reply) { permissions.request_mic(reply); });
    table.add("perm_page_seen", {}, [this](const Json&) { return permissions.mark_page_seen(); });
}

void Commands::add_window_commands(CommandTable& table) {
    table.add("screen_locked", {}, [this](const Json&) { return backends.screen_lock.locked(); });
    table.add("window_minimize", {}, [this](const Json&) { navigation.minimize_main(); });
    table.add("window_hide", {}, [this](const Json&) { navigation.hide_main(); });
    table.add("panel_hide", {{"reason", OptionalText}}, [this](const Json& args) {
        // Only "toggle" and "esc" pass as given; a missing or different reason counts as "action".
        const std::string_view reason = args["reason"].text();
        panel.hide(reason == "toggle" || reason == "esc" ? reason : "action");
    });
    // The table has checked that height is a number, so the optional can be read without a test.
    table.add("panel_resize", {{"height", Number}},
              [this](const Json& args) { panel.resize(*args["height"].as_number()); });
    table.add("panel_open_main", {{"tab", OptionalText}, {"peer", OptionalText}}, [this](const Json& args) {
        // Without a tab the main window is just shown, and a given peer is ignored.
        const auto tab = args["tab"].as_text();
        tab ? navigation.go_to(*tab, args["peer"].as_text()) : navigation.show_main();
    });
    table.add("app_quit", {}, [this](const Json&) { backends.loop.quit(); });
}

}  // namespace kavex::desktop
