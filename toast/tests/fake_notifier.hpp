#pragma once

#include <map>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "kavex_toast/notifier.hpp"

namespace kavex::toast {

struct FakeNotifier final : Notifier {
    bool running = true;
    bool refuses = false;
    std::map<std::string, Request> shown;  ///< By tag.

    void probe(Outcome available) override { available(running); }

    void deliver(Request request, Outcome accepted) override {
        if (running && !refuses) shown[request.tag] = request;
        accepted(running && !refuses);
    }

    void withdraw(std::string tag) override { shown.erase(tag); }

    void withdraw_all(Kind kind) override {
        std::erase_if(shown, [&](const auto& entry) { return entry.second.kind == kind; });
    }

    [[nodiscard]] Request only() const {
        EXPECT_EQ(shown.size(), 1U);
        return shown.empty() ? Request{} : shown.begin()->second;
    }

    void click() const { on.response(only().click, ""); }

    /// Presses a button of the only notification.
    void press(const std::string& title, const std::string& typed = "") const {
        for (const Button& button : only().buttons) {
            if (button.title == title) return on.response(button.action, typed);
        }
        ADD_FAILURE() << "no button " << title;
    }
};

}  // namespace kavex::toast
