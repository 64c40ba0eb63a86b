/*
 * Checks TCP connections over loopback: read timeouts, closed peers, reuse of a port and connects
 * that get no answer. Most of it runs on one thread, which works because the kernel completes a
 * connect from the listener's backlog before accept is called.
 */
#include "kavex_base/socket.hpp"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "kavex_base/thread_group.hpp"

namespace kavex {
namespace {

constexpr Ipv4 loopback{INADDR_LOOPBACK};

TEST(Tcp, ReadsTimeOutAndAClosedPeerIsAnErrorRatherThanASignal) {
    const auto listener = TcpListener::bind({.host = loopback});
    const auto stream = TcpStream::connect("127.0.0.1", listener->port(), 30s);
    ASSERT_TRUE(stream);
    ByteArray<2> received;
    {
        const auto caller = listener->accept();
        EXPECT_EQ(caller->address.host, loopback);
        ASSERT_TRUE(caller->stream.fd().send_all(bytes_of("hi")));
        ASSERT_TRUE(stream->fd().read_exact(received));
        stream->set_read_timeout(10ms);
        // Both bytes of "hi" have been read and the caller is still open, so the 10 ms run out
        // with nothing to read.
        EXPECT_EQ(stream->fd().read_exact(received).error().kind, ErrorKind::WouldBlock);
    }
    // The peer has closed at the end of the block above, but sends can succeed until its reset
    // arrives. The loop takes the first error, whatever its kind, and the next send is the one
    // checked.
    while (stream->fd().send_all(received)) {
    }
    EXPECT_EQ(stream->fd().send_all(received).error().kind, ErrorKind::BrokenPipe);
}

TEST(Tcp, APortIsFreeAgainRightAfterItsListenerHungUp) {
    SocketAddress address{.host = loopback};
    {
        const auto listener = TcpListener::bind({.host = loopback});
        address.port = listener->port();
        const auto stream = TcpStream::connect(address, 30s);
        // The accepted stream is dropped at the end of this statement, before the client's. The
        // listener's side thus closes first, and it is its port that lingers in TIME_WAIT, which
        // the later bind must cope with.
        ASSERT_TRUE(listener->accept());
    }
    EXPECT_EQ(TcpStream::connect(address, 30s).error().kind, ErrorKind::ConnectionRefused);
    EXPECT_TRUE(TcpListener::bind(address));
}

TEST(Tcp, AnUnansweredConnectEndsByItsLimitOrByAStop) {
    // With its backlog full, a listener ignores callers.
    const auto listener = TcpListener::bind({.host = loopback});
    const SocketAddress address{.host = loopback, .port = listener->port()};
    IoResult<TcpStream> stream = TcpStream::connect(address, 30s);
    while (stream) stream = TcpStream::connect(address, 200ms);
    EXPECT_EQ(stream.error().kind, ErrorKind::TimedOut);
    {
        // With a limit of an hour, only the stop can end this connect in time. The group's scope
        // must have stopped and joined the thread before stream is read below.
        ThreadGroup group;
        ASSERT_TRUE(group.start(
            "caller", [&](const std::stop_token& stop) { stream = TcpStream::connect(address, 1h, stop); }));
    }
    EXPECT_EQ(stream.error().kind, ErrorKind::Interrupted);
}

}  // namespace
}  // namespace kavex
