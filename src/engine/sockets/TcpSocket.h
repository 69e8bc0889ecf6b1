#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class SocketLoop;

enum class AddressFamily { IPv4, IPv6 };

/// Whether the text is a numeric address of either family.
bool IsIpAddress(const std::string& text);

/// One TCP connection. Its handlers run on the socket thread, one at a time, and never once it has been destroyed.
class TcpSocket {
public:
    /// What to do once bytes have been received.
    enum class Next { Close, Read, Pause };  // a silenced socket closes

    /// `error` is empty when all went well.
    struct Handlers {
        std::function<void(const std::string& error)> connected;
        /// `Pause` stops reading until `ReadAgain`, so that a peer cannot fill the memory of a slow consumer.
        std::function<Next(std::string_view bytes)> received;
        std::function<void(const std::string& error)> closedByPeer;
        std::function<void(const std::string& error)> sent;
    };

    /// Starts connecting. Throws when the address is not a numeric one of that family.
    TcpSocket(const std::string& address, std::uint16_t port, AddressFamily family, Handlers handlers);
    /// Closes the connection once what has been sent is on its way.
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    /// Whole, and after everything sent before.
    void Send(std::string bytes);
    /// From any thread. Reading goes on if it was paused.
    void ReadAgain();

private:
    class Session;

    std::shared_ptr<SocketLoop> _loop;
    std::shared_ptr<Session> _session;
};

}  // namespace engine
