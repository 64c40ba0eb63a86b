#include "kavex_toast/toaster.hpp"

#include <array>
#include <utility>

#include "kavex_base/log.hpp"

#include "request.hpp"

namespace kavex::toast {
namespace {

constexpr Logger logger{"kavex_toast"};

std::string_view name_of(Kind kind) {
    return std::array{"Call", "Missed", "Sms", "Update"}.at(std::to_underlying(kind));
}

}  // namespace

Toaster::Toaster(Notifier& notifier, const std::function<void(const Action&)>& on_action)
    : notifier_(notifier) {
    notifier_.on = {
        .response =
            [on_action](const std::string& action, const std::string& typed) {
                if (const auto parsed = parse_action(action, typed)) on_action(*parsed);
            },
        .service_changed = [this] { refresh_auth(); },
    };
}

Toaster::~Toaster() {
    notifier_.on = {};
}

void Toaster::set_on_auth_change(std::function<void()> changed) {
    on_auth_change_ = std::move(changed);
}

std::string_view Toaster::auth_status() const {
    return std::array{"unknown", "granted", "denied"}.at(std::to_underlying(auth_));
}

void Toaster::refresh_auth(std::function<void()> done) {
    notifier_.probe([this, done = std::move(done)](bool available) {
        update_auth(available ? Auth::Granted : Auth::Denied);
        done();
    });
}

bool Toaster::show(const Spec& spec, const std::function<void()>& accepted) {
    if (auth_ == Auth::Denied) {
        refresh_auth();
        return false;
    }
    notifier_.deliver(request_for(spec), [kind = spec.kind, accepted](bool taken) {
        taken ? accepted() : logger.warn("toast: failed to deliver {} notification", name_of(kind));
    });
    return true;
}

void Toaster::remove_ring() {
    notifier_.withdraw(tag_of(Kind::Call));
}

void Toaster::remove_texts(std::span<const std::string> keys) {
    for (const std::string& key : keys) notifier_.withdraw(tag_of(Kind::Sms, key));
}

void Toaster::remove_missed() {
    notifier_.withdraw_all(Kind::Missed);
}

void Toaster::update_auth(Auth auth) {
    if (std::exchange(auth_, auth) == auth) return;
    logger.info("toast: notifications are {}", auth == Auth::Granted ? "allowed" : "refused");
    on_auth_change_();
}

}  // namespace kavex::toast
