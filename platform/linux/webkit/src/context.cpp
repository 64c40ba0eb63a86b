/*
 * Builds the web context that the views share and answers requests for our own schemes. Each
 * request goes through on_request to the `serve` function of the options, along with a closure for
 * the answer. The closure may be called at once or later, and ends in finish, which turns the
 * content, or its absence, into a response with status and headers.
 */
#include "context.hpp"

#include <utility>

namespace kavex::platform::webkit {
namespace {

using desktop::WebResponse;
using Serve = decltype(WebOptions::serve);

// Nothing found becomes a 404 with an empty body, so the page sees an ordinary failed request.
void finish(WebKitURISchemeRequest* request, const std::optional<WebResponse>& found) {
    const WebResponse not_found{.content_type = "text/plain"};
    const WebResponse& content = found ? *found : not_found;
    // The body is copied, because WebKit may read the stream after `found` is gone.
    const Owned<GBytes, g_bytes_unref> bytes{g_bytes_new(content.body.data(), content.body.size())};
    const glib::Object<GInputStream> body{g_memory_input_stream_new_from_bytes(bytes.get())};
    const glib::Object<WebKitURISchemeResponse> response{
        webkit_uri_scheme_response_new(body.get(), content.body.size())};

    // The headers have no owner of their own here, because the response takes them over below.
    SoupMessageHeaders* const headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "content-type", content.content_type.c_str());
    // These are appended and do not replace: a second "content-type" among them would stand beside
    // the first.
    for (const auto& [name, value] : content.headers)
        soup_message_headers_append(headers, name.c_str(), value.c_str());
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);
    webkit_uri_scheme_response_set_content_type(response.get(), content.content_type.c_str());
    webkit_uri_scheme_response_set_status(response.get(), found ? SOUP_STATUS_OK : SOUP_STATUS_NOT_FOUND,
                                          nullptr);
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void on_request(WebKitURISchemeRequest* request, void* serve) {
    // "/a%20b" becomes "/a b". A broken escape such as "%zz" gives null, and is answered with 404
    // without asking `serve`.
    const glib::String path{g_uri_unescape_string(webkit_uri_scheme_request_get_path(request), nullptr)};
    if (!path) return finish(request, std::nullopt);

    // WebKit's own reference is sure to last only for this call, and the answer may come later, so
    // the closure keeps one.
    const std::shared_ptr kept = glib::retain(request);
    (*static_cast<Serve*>(serve))(
        webkit_uri_scheme_request_get_scheme(request), path.get(),
        [kept](const std::optional<WebResponse>& found) { finish(kept.get(), found); });
}

}  // namespace

glib::Object<WebKitWebContext> make_context(const WebOptions& options) {
    // The temporary paths live until the end of this statement, and the properties copy their
    // strings. The null ends the list of properties.
    const glib::Object<WebKitWebsiteDataManager> storage{webkit_website_data_manager_new(
        "base-data-directory", (options.storage / "data").c_str(), "base-cache-directory",
        (options.storage / "cache").c_str(), nullptr)};
    glib::Object<WebKitWebContext> context{webkit_web_context_new_with_website_data_manager(storage.get())};
    // The web process decodes pictures that strangers have made.
    webkit_web_context_set_sandbox_enabled(context.get(), TRUE);
    // No page is ever left and returned to, but a contact's photo is drawn again and again.
    webkit_web_context_set_cache_model(context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER);

    for (const char* scheme : {desktop::page_scheme, desktop::photo_scheme, desktop::thumb_scheme}) {
        // Each scheme gets its own copy of the function on the heap, deleted by WebKit through the
        // lambda. The context therefore does not need `options` to outlive it.
        webkit_web_context_register_uri_scheme(context.get(), scheme, on_request, new Serve{options.serve},
                                               [](void* serve) { delete static_cast<Serve*>(serve); });
        // Only a secure origin may use the clipboard, and it shows only secure pictures.
        webkit_security_manager_register_uri_scheme_as_secure(
            webkit_web_context_get_security_manager(context.get()), scheme);
    }
    return context;
}

}  // namespace kavex::platform::webkit
