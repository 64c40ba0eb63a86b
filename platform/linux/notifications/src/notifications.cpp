/*
 * Ties the notifier interface to the notification server on the session bus. Requests from the
 * program and signals from the bus both become jobs for one worker, which alone talks to the
 * server object while it runs. Outcomes and the user's responses travel back as jobs for the main
 * loop, so the callbacks for them run there.
 */
#include "kavex_notifications/notifications.hpp"

#include <utility>

#include "kavex_desktop/worker_pool.hpp"

#include "server.hpp"

namespace kavex::platform {
namespace {

using notifications::service;

/// Everything about the server happens in order on one thread. So a notification's id is always known
/// by the time that it is replaced, withdrawn or clicked, and a slow server never holds up the window.
class DesktopNotifier final : public toast::Notifier {
public:
    DesktopNotifier(std::string app_id, desktop::MainLoop& loop)
        : loop_(loop), server_(bus_, std::move(app_id)) {
        // A plain click or button press brings no text, so the response carries an empty one.
        bus_.subscribe(service, "ActionInvoked", "(us)", [this](GVariant* arguments) {
            const auto [id, key] = id_and_text(arguments);
            respond(id, key, "");
        });
        // This signal names no key, so the reserved reply key is filled in; action_of then finds
        // the button that was sent under it.
        bus_.subscribe(service, "NotificationReplied", "(us)", [this](GVariant* arguments) {
            const auto [id, typed] = id_and_text(arguments);
            respond(id, std::string{notifications::inline_reply_key}, typed);
        });
        bus_.subscribe(service, "NotificationClosed", "(uu)", [this](GVariant* arguments) {
            std::uint32_t id = 0;
            std::uint32_t reason = 0;
            g_variant_get(arguments, "(uu)", &id, &reason);
            thread_->post([this, id, reason] { server_.closed(id, reason); });
        });
        // Forgetting waits its turn behind the jobs already queued, while the listener is told
        // directly, both when an owner appears and when it goes.
        bus_.watch(service.name, [this](bool owned) {
            if (!owned) thread_->post([this] { server_.forget(); });
            on.service_changed();
        });
    }

    ~DesktopNotifier() override {
        // The worker has to go first: only then may this thread use server_ directly to close what
        // is still shown.
        thread_.reset();
        server_.withdraw_if([](const toast::Request&) { return true; });
    }

    void probe(Outcome available) override {
        // The server is asked while the argument is being bound, which is on the worker; only the
        // finished call, with its result, goes to the main loop.
        thread_->post([this, available = std::move(available)]() mutable {
            loop_.post(std::bind_front(std::move(available), server_.probe()));
        });
    }

    void deliver(toast::Request request, Outcome accepted) override {
        thread_->post([this, request = std::move(request), accepted = std::move(accepted)]() mutable {
            loop_.post(std::bind_front(std::move(accepted), server_.deliver(request)));
        });
    }

    void withdraw(std::string tag) override {
        // The condition runs later on the worker, so it owns its copy of the tag.
        withdraw_if([tag = std::move(tag)](const toast::Request& request) { return request.tag == tag; });
    }

    void withdraw_all(toast::Kind kind) override {
        withdraw_if([kind](const toast::Request& request) { return request.kind == kind; });
    }

private:
    static std::pair<std::uint32_t, std::string> id_and_text(GVariant* arguments) {
        std::uint32_t id = 0;
        const char* text = nullptr;
        // With "&s" the text still belongs to the arguments; the returned string is a copy, which
        // can outlive the signal in a queued job.
        g_variant_get(arguments, "(u&s)", &id, &text);
        return {id, text};
    }

    void withdraw_if(std::function<bool(const toast::Request&)> condition) {
        thread_->post([this, condition = std::move(condition)] { server_.withdraw_if(condition); });
    }

    void respond(std::uint32_t id, std::string key, std::string typed) {
        thread_->post([this, id, key = std::move(key), typed = std::move(typed)] {
            // The signals also tell of other programs' notifications. Their ids are not in the
            // server's map, so they yield no action and go no further.
            if (const auto action = server_.action_of(id, key)) {
                loop_.post([this, action, typed] { on.response(*action, typed); });
            }
        });
    }

    desktop::MainLoop& loop_;
    // server_ keeps a reference to bus_, so bus_ must be declared before it and be destroyed after
    // it.
    dbus::Bus bus_{G_BUS_TYPE_SESSION};
    notifications::Server server_;  ///< Belongs to the thread for as long as that runs.
    // One worker keeps the order; with two, a withdrawal could overtake the delivery that it is
    // meant for.
    std::optional<desktop::WorkerPool> thread_{std::in_place, "kavex-toast", 1};
};

}  // namespace

std::unique_ptr<toast::Notifier> make_notifier(std::string app_id, desktop::MainLoop& loop) {
    return std::make_unique<DesktopNotifier>(std::move(app_id), loop);
}

}  // namespace kavex::platform
