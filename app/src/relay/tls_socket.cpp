/*
 * Gives the relay code a blocking WebSocket over TLS, built on asynchronous operations. The owning
 * thread runs the event loop inside `open`, `send` and `receive`, so every handler runs on that
 * thread and the flags they set need no lock. `open` goes through connecting, the TLS handshake
 * and the WebSocket upgrade, and must succeed before `send` or `receive` is used. A read can
 * finish during a `send`; its message then waits in `received_` for the next `receive`.
 */
#include <optional>
#include <utility>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "kavex_base/time.hpp"

#include "relay/socket.hpp"

namespace kavex::app {

namespace {

namespace asio = boost::asio;
namespace websocket = boost::beast::websocket;
using boost::system::error_code;
using tcp = asio::ip::tcp;

constexpr std::size_t max_addresses = 4;
constexpr std::size_t max_message_size = 131072;
constexpr Duration connect_limit = 5s;
constexpr Duration handshake_limit = 10s;
constexpr Duration send_limit = 6s;

/// Beast has time limits only for asynchronous operations, so each call starts one and runs the event
/// loop until it is done. One read is kept going from one `receive` to the next.
class TlsSocket final : public RelaySocket {
public:
    ~TlsSocket() override { close(); }

    bool open(const std::string& host, const std::string& target, std::stop_token stop) override {
        close();
        stop_ = std::move(stop);
        // Resolving and the socket calls without an error argument throw; failures of asynchronous
        // steps come back through `await` as false.
        try {
            stream_.emplace(io_, tls_context());
            return connect(host) && secure(host) && upgrade(host, target);
        } catch (const boost::system::system_error&) {
            return false;
        }
    }

    bool send(const Message& message) override {
        // The stream remembers this setting, so it is set for each message.
        stream_->binary(message.kind == Kind::Binary);
        return await(send_limit, [&](auto done) { stream_->async_write(asio::buffer(message.data), done); });
    }

    Message receive(Instant deadline) override {
        // No new read starts while a message waits to be collected, so at most one is held here.
        if (!reading_ && !received_) start_read();
        // Runs what is already due, so a finished read or a wake is seen even when the deadline
        // has passed.
        io_.poll();
        while (!received_ && !heartbeat_ && !woken_ && Clock::now() < deadline) io_.run_one_until(deadline);

        // A message goes before a heartbeat or a wake. Their flags stay set, and the next call
        // returns for them without waiting.
        if (received_) return *std::exchange(received_, std::nullopt);
        if (std::exchange(heartbeat_, false)) return {Kind::Heartbeat};
        woken_ = false;
        // Read from the clock, so a wake that is noticed after the deadline counts as `TimedOut`.
        return {Clock::now() < deadline ? Kind::Woken : Kind::TimedOut};
    }

    void wake() override {
        // Posting hands the change of `woken_` to the owning thread and also gets it out of a wait
        // in the event loop. That lets `await` look at the stop token again.
        asio::post(io_, [this] { woken_ = true; });
    }

private:
    asio::ssl::context& tls_context() {
        if (tls_) return *tls_;
        asio::ssl::context context{asio::ssl::context::tls_client};
        context.set_default_verify_paths();
        context.set_verify_mode(asio::ssl::verify_peer);
        SSL_CTX_set_min_proto_version(context.native_handle(), TLS1_2_VERSION);
        return tls_.emplace(std::move(context));
    }

    bool connect(const std::string& host) {
        std::size_t tried = 0;
        for (const auto& address : tcp::resolver{io_}.resolve(host, "443")) {
            // The fifth address is not tried: four at up to 5 s each bound the connecting to about
            // 20 s.
            if (tried++ == max_addresses) break;
            // An attempt that failed may have left the socket open, and the next address may be of
            // another family.
            socket().close();
            if (!await(connect_limit, [&](auto done) { socket().async_connect(address, done); })) continue;
            socket().set_option(tcp::no_delay{true});
            return true;
        }
        return false;
    }

    bool secure(const std::string& host) {
        auto& tls = stream_->next_layer();
        // The first call names the host to the server, so that it can choose its certificate; the
        // second has the certificate checked against that name, as `verify_peer` alone checks only
        // the chain. Both must come before the handshake.
        return SSL_set_tlsext_host_name(tls.native_handle(), host.c_str()) == 1 &&
               SSL_set1_host(tls.native_handle(), host.c_str()) == 1 &&
               await(handshake_limit,
                     [&](auto done) { tls.async_handshake(asio::ssl::stream_base::client, done); });
    }

    bool upgrade(const std::string& host, const std::string& target) {
        // A larger incoming message fails the read, which `receive` reports as `Closed`.
        stream_->read_message_max(max_message_size);
        stream_->auto_fragment(false);
        stream_->control_callback([this](websocket::frame_type, auto) { heartbeat_ = true; });
        return await(handshake_limit, [&](auto done) { stream_->async_handshake(host, target, done); });
    }

    void start_read() {
        reading_ = true;
        stream_->async_read(buffer_, [this](error_code error, std::size_t size) {
            reading_ = false;
            const Kind kind = stream_->got_text() ? Kind::Text : Kind::Binary;
            const auto* data = static_cast<const char*>(buffer_.cdata().data());
            // The bytes are copied into the message before the buffer is cleared for the next
            // read.
            received_ = error ? Message{Kind::Closed} : Message{kind, {data, size}};
            buffer_.clear();
        });
    }

    /// Whether the operation that `start` begins succeeds in time. If it is late, the connection is lost.
    bool await(Duration limit, auto start) {
        // One run of the event loop may serve the pending read or a wake instead of this
        // operation, hence a loop that checks `outcome` each time.
        const auto deadline = Clock::now() + limit;
        std::optional<error_code> outcome;
        start([&outcome](error_code error, auto...) { outcome = error; });
        while (!outcome && !stop_.stop_requested() && Clock::now() < deadline) io_.run_one_until(deadline);
        if (outcome) return !*outcome;
        // The handler writes to the local `outcome`, so this must not return before it has run.
        // Closing the socket also ends the read under way, and a later `receive` reports `Closed`.
        abort_until([&] { return outcome.has_value(); });
        return false;
    }

    /// An operation must end before what it refers to goes.
    void abort_until(auto ended) {
        error_code ignored;
        std::ignore = socket().close(ignored);
        while (!ended()) io_.run_one();
    }

    void close() {
        // The read's handler uses the stream and the buffer, so it has to finish before the stream
        // is destroyed. `woken_` is not cleared below, so a wake survives a reconnection.
        if (stream_) abort_until([this] { return !reading_; });
        stream_.reset();
        received_.reset();
        heartbeat_ = false;
    }

    tcp::socket& socket() { return stream_->next_layer().next_layer(); }

    asio::io_context io_;
    // Without this the event loop would stop whenever it had no work, and the waits above would
    // return at once instead of sleeping.
    asio::executor_work_guard<asio::io_context::executor_type> keep_running_{io_.get_executor()};
    std::optional<asio::ssl::context> tls_;
    // The `false` leaves out support for compressed messages.
    std::optional<websocket::stream<asio::ssl::stream<tcp::socket>, false>> stream_;
    std::stop_token stop_;

    boost::beast::flat_buffer buffer_;
    bool reading_ = false;
    std::optional<Message> received_;
    bool heartbeat_ = false;
    bool woken_ = false;
};

}  // namespace

std::unique_ptr<RelaySocket> make_tls_socket() {
    return std::make_unique<TlsSocket>();
}

}  // namespace kavex::app
