#include <thread>

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "services/net/CClientSocket.h"
#include "services/net/MsgDef.h"
#include "support/World.h"

namespace {

using namespace services;
using namespace std::string_literals;
using enum EmSocketEventType;
using engine::AddressFamily;
using support::FailsWith;
using testing::ElementsAre;

class RawSocket : public support::World {
protected:
    RawSocket() {
        sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t size = sizeof(address);
        EXPECT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), size), 0);
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
        port = std::to_string(ntohs(address.sin_port));
    }

    ~RawSocket() override {
        close(peer);
        close(listener);
    }

    void Connect() {
        listen(listener, 1);
        ASSERT_TRUE(client.ConnectServer("127.0.0.1", port, AddressFamily::IPv4));
        peer = accept(listener, nullptr, nullptr);
        ASSERT_EQ(Next(), (CSocketEvent{emSocketEventType_Connect, "\0"s}));
    }

    void Say(const std::string& bytes) const { send(peer, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

    CSocketEvent Next() {
        std::optional<CSocketEvent> event;
        EXPECT_TRUE(RunUntil([&] { return (event = client.GetSocketEvent()).has_value(); }));
        return event.value_or(CSocketEvent());
    }

    int listener = socket(AF_INET, SOCK_STREAM, 0);
    int peer = -1;
    std::string port;
    CClientSocket client;
};

TEST_F(RawSocket, TheStreamIsCutIntoFrames) {
    Connect();
    EXPECT_FALSE(client.ConnectServer("127.0.0.1", port, AddressFamily::IPv4));
    Say("\7\0\1\0\1\0a"s + "\6\0\0\0\xFF\xFF"s + "\6\0\xFF\xFF\0\0"s + "\12\0\3\0\2\0bc"s);
    EXPECT_EQ(Next().byData, "\1\0\0\0\1\0\0\0a"s);
    EXPECT_EQ(Next().byData, "\xFF\xFF\xFF\xFF\0\0\0\0"s);
    EXPECT_FALSE(client.GetSocketEvent()) << "the last frame claims ten bytes, and eight have come";
    Say("\7\0"s);
    EXPECT_EQ(Next().byData, "\3\0\0\0\2\0\0\0bc"s);
    Say("\4\0\1\0d"s);
    EXPECT_EQ(Next().byData, "\4\0\0\0\1\0\0\0d"s);

    shutdown(peer, SHUT_WR);
    EXPECT_EQ(Next(), CSocketEvent{emSocketEventType_Close});
    EXPECT_FALSE(client.IsConnect());
}

TEST_F(RawSocket, HeadersWithANegativeBodyLengthArePassedOverForGood) {
    Connect();
    Say(std::string(6 * 20'000, '\xFF'));  // more than the buffer holds
    Say("\7\0\1\0\1\0a"s);
    EXPECT_EQ(Next().byData, "\1\0\0\0\1\0\0\0a"s);
    EXPECT_TRUE(client.IsConnect());
}

TEST_F(RawSocket, AFloodWaitsInTheSocketUntilTheQueueIsTaken) {
    Connect();
    fcntl(peer, F_SETFL, O_NONBLOCK);
    constexpr int Frames = 1'000'000;
    std::string flood;
    for (int i = 0; i < Frames; ++i)
        flood += "\6\0"s + static_cast<char>(i & 0xFF) + static_cast<char>(i >> 8 & 0x7F) + "\0\0"s;
    // What one read can add beyond the backlog, as 6-byte frames
    constexpr std::size_t Bound =
        CClientSocket::Backlog + (CClientSocket::BUFFER_SIZE / 6 + 1) * (CClientSocket::CostOfAnEvent + 8);

    std::string_view unsent = flood;
    const auto sendSome = [&] {
        const ssize_t sent = send(peer, unsent.data(), unsent.size(), MSG_NOSIGNAL);
        unsent.remove_prefix(std::max<ssize_t>(sent, 0));
    };
    // No one takes the events: the queue stops at the backlog, and the rest waits in the socket.
    while (client.QueuedCost() < CClientSocket::Backlog)
        sendSome();
    for (int i = 0; i < 100; ++i)
        sendSome();
    EXPECT_LE(client.QueuedCost(), Bound);
    EXPECT_FALSE(unsent.empty());

    // A slow consumer gets every frame, in order.
    for (int taken = 0; taken < Frames;) {
        sendSome();
        if (const std::optional<CSocketEvent> event = client.GetSocketEvent()) {
            ASSERT_EQ(event->byData, std::string(flood, taken * 6 + 2, 2) + "\0\0\0\0\0\0"s) << taken;
            ++taken;
        } else {
            std::this_thread::yield();
        }
        ASSERT_LE(client.QueuedCost(), Bound);
    }
    EXPECT_TRUE(client.IsConnect());
}

TEST_F(RawSocket, SendsGoOutWholeAndInOrder) {
    Connect();
    std::string expected = "\x09\0\xE9\3\3\0\1\2\3"s;
    client.Send("\1\2\3", 1001);
    for (char id = 0; id < 120; ++id) {
        client.Send(std::string(32761, id), id);
        expected += "\xFF\x7F"s + id + "\0\xF9\x7F"s + std::string(32761, id);
    }
    EXPECT_THAT([&] { client.Send(std::string(32762, 0), 1); }, FailsWith("overflow"));
    client.CloseConnect();

    std::string received(expected.size() + 1, 0);
    received.resize(recv(peer, received.data(), received.size(), MSG_WAITALL));
    EXPECT_TRUE(received == expected);
    EXPECT_TRUE(client.GetAllSocketEvent().empty());
}

TEST_F(RawSocket, FailuresEndTheConnection) {
    EXPECT_THAT([&] { client.ConnectServer("localhost", port, AddressFamily::IPv4); }, FailsWith("numeric"));
    EXPECT_FALSE(client.ConnectServer("127.0.0.1", port, AddressFamily::IPv6));
    EXPECT_TRUE(client.ConnectServer("127.0.0.1", port, AddressFamily::IPv4));
    EXPECT_EQ(Next(), (CSocketEvent{emSocketEventType_Connect, "\1"}));

    Connect();
    Say("\x20\0\1"s);
    const linger reset{1, 0};
    setsockopt(peer, SOL_SOCKET, SO_LINGER, &reset, sizeof(reset));
    close(std::exchange(peer, -1));
    EXPECT_EQ(Next(), CSocketEvent{emSocketEventType_Close});
}

TEST_F(RawSocket, TheMessageTableStopsAtABadId) {
    PutFile("ClientMsgDef.txt", "12:Login\r\n\nx:Bad\n13:Late");
    MsgDef::Instance().Init();
    EXPECT_THAT(MsgDef::Instance().MsgDict, ElementsAre(testing::Pair(12, nullptr)));
    EXPECT_THAT(TakeErrors(), ElementsAre("parse id failed 0"));
    PutFile("ClientMsgDef.txt", "1:A\n1:B");
    EXPECT_THAT([] { MsgDef::Instance().Init(); }, FailsWith("repeated"));
}

}  // namespace
