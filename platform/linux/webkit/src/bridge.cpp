/*
 * Connects a page's script with the program. install_bridge listens for the page's messages and
 * injects the script that builds window.kavex. A call of invoke travels as a JSON text to the
 * handler, together with a reply made by reply_through, which settles the page's promise with
 * another JSON text. In the other direction emit_event dispatches a DOM event, to which the page
 * subscribes with listen.
 */
#include "bridge.hpp"

#include <memory>
#include <string_view>
#include <utility>

#include <fmt/core.h>

#include "kavex_glib/owned.hpp"
#include "kavex_glib/signal.hpp"

namespace kavex::platform::webkit {
namespace {

// The facts are spread first, so a fact named like one of the functions cannot replace it. The
// property is not writable and the object is frozen, so the page cannot swap its members later. A
// failed command throws the plain error value from the answer, not an Error object.
constexpr std::string_view bridge_function = R"js((facts) => {
  const { invoke, drag } = webkit.messageHandlers;
  // Half of an emoji, as cutting a text can leave it, is not valid in JSON.
  const wellFormed = (_, value) => value?.toWellFormed?.() ?? value;
  const bridge = {
    ...facts,
    invoke: async (name, args = {}) => {
      const answer = JSON.parse(await invoke.postMessage(JSON.stringify({ name, args }, wellFormed)));
      if ("error" in answer) throw answer.error;
      return answer.value;
    },
    listen: (event, handler) => addEventListener(`kavex:${event}`, ({ detail }) => handler(detail)),
    startDragging: () => void drag.postMessage(null),
  };
  Object.defineProperty(window, "kavex", { value: Object.freeze(bridge) });
})js";

// WebKit runs this as the body of a function whose parameters, event and payload, are the keys of
// the dictionary in emit_event. The payload must be valid JSON, or the parse throws and no event
// is dispatched.
constexpr const char* emit_function_body =
    "dispatchEvent(new CustomEvent(`kavex:${event}`, { detail: JSON.parse(payload) }));";

desktop::Reply reply_through(WebKitScriptMessageReply* promise, JSCContext* context) {
    // The reply may be given long after the signal handler has returned, so it holds its own
    // references to the promise and to the script context.
    const std::shared_ptr<WebKitScriptMessageReply> kept{webkit_script_message_reply_ref(promise),
                                                         webkit_script_message_reply_unref};
    return [kept, context = std::shared_ptr{glib::retain(context)}](std::expected<Json, std::string> result) {
        // A result of 5 is sent as {"value":5} and the failure "busy" as {"error":"busy"}. Both
        // resolve the promise; the injected script tells them apart by the key "error".
        const Json answer = result ? Json{{"value", std::move(*result)}} : Json{{"error", result.error()}};
        const glib::Object<JSCValue> text{jsc_value_new_string(context.get(), answer.dump().c_str())};
        webkit_script_message_reply_return_value(kept.get(), text.get());
    };
}

}  // namespace

void install_bridge(WebKitWebView* view, const Json& facts, BridgeHandlers handlers) {
    WebKitUserContentManager* const content = webkit_web_view_get_user_content_manager(view);
    glib::connect(content, "script-message-with-reply-received::invoke",
                  [invoke = std::move(handlers.invoke)](JSCValue* message,
                                                        WebKitScriptMessageReply* promise) -> gboolean {
                      const glib::String text{jsc_value_to_string(message)};
                      // A message that is missing or is not JSON becomes an empty value, so the
                      // handler still runs and holds a reply with which to settle the promise.
                      const Json call = Json::parse(text ? text.get() : "").value_or(Json());
                      invoke(call["name"].text(), call["args"],
                             reply_through(promise, jsc_value_get_context(message)));
                      // Tells WebKit that the message is taken care of, even when the reply comes
                      // later.
                      return TRUE;
                  });
    glib::connect(content, "script-message-received::drag",
                  [start = std::move(handlers.start_dragging)](WebKitJavascriptResult*) { start(); });
    // The handlers are registered after the signals are connected, so no message can arrive
    // unheard. The null selects the default script world, the one in which the page's own scripts
    // run.
    webkit_user_content_manager_register_script_message_handler_with_reply(content, "invoke", nullptr);
    webkit_user_content_manager_register_script_message_handler(content, "drag");

    // With the facts {"platform":"x"} the script reads ((facts) => {...})({"platform":"x"}); and
    // so runs as soon as it is injected.
    const std::string source = fmt::format("({})({});", bridge_function, facts.dump());
    const Owned<WebKitUserScript, webkit_user_script_unref> script{
        webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr)};
    webkit_user_content_manager_add_script(content, script.get());
}

void emit_event(WebKitWebView* view, const std::string& event, const std::string& payload) {
    // Each %s is filled in as a value and not as text, so quotes in the payload need no escaping.
    // The angle brackets wrap it in a variant, which gives the a{sv} dictionary that WebKit
    // requires.
    const glib::Variant arguments{g_variant_ref_sink(
        g_variant_new_parsed("{'event': <%s>, 'payload': <%s>}", event.c_str(), payload.c_str()))};
    // The -1 says that the body ends at its null character. No callback is given, so an error in
    // the page goes unnoticed here.
    webkit_web_view_call_async_javascript_function(view, emit_function_body, -1, arguments.get(), nullptr,
                                                   nullptr, nullptr, nullptr, nullptr);
}

}  // namespace kavex::platform::webkit
