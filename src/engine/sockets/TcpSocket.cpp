/*
 * Splits one TCP connection in two: the TcpSocket that its owner holds, which posts work, and a
 * Session on the socket thread, which has the asio socket, the read buffer and the queue of
 * strings to send. Each pending operation holds the Session by a shared pointer, so it may outlive
 * its TcpSocket and finish sending. The handlers are what both threads touch, and a mutex guards
 * them.
 */
#include "engine/sockets/TcpSocket.h"

#include <array>
#include <deque>
#include <mutex>
#include <utility>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>

#include "engine/sockets/SocketLoop.h"

namespace engine {

namespace asio = boost::asio;
using Failure = const boost::system::error_code&;

/// The connection's side on the socket thread.
class TcpSocket::Session : public std::enable_shared_from_this<Session> {
public:
    Session(asio::io_context& context, Handlers handlers) : _socket(context), _handlers(std::move(handlers)) {}

    void Connect(const asio::ip::tcp::endpoint& peer) {
        _socket.async_connect(peer, [self = shared_from_this()](Failure failure) {
            self->Tell(&Handlers::connected, failure ? failure.message() : "");
            failure ? self->Close() : self->Read();
        });
    }

    // The queue's front is the string being written. Only a send that finds the queue empty starts
    // a write; the completion in `Write` takes up the others, so two writes never overlap.
    void Send(std::string bytes) {
        _outbox.push_back(std::move(bytes));
        if (_outbox.size() == 1)
            Write();
    }

    // Does nothing unless paused, so two calls start one read. A call made while `received` still
    // runs is posted behind it, and finds the pause already set.
    void ReadAgain() {
        if (std::exchange(_paused, false) && !_closing)
            Read();
    }

    // With strings still queued this only sets the mark, and `Write` calls it again after the last
    // one.
    void Close() {
        _closing = true;
        boost::system::error_code ignored;
        if (_outbox.empty())
            _socket.close(ignored);
    }

    /// From any thread. Waits for a handler that is running.
    void Silence() {
        const std::scoped_lock lock(_mutex);
        _handlers = {};
    }

private:
    template <class Result, class Parameter, class Argument>
    Result Tell(std::function<Result(Parameter)> Handlers::*handler, const Argument& argument) {
        // Held while the handler runs, which is what makes `Silence` wait.
        const std::scoped_lock lock(_mutex);
        // An empty handler yields the first value of `Next`, which is `Close`, so the order of
        // that enum matters.
        return _handlers.*handler ? (_handlers.*handler)(argument) : Result{};
    }

    void Read() {
        _socket.async_read_some(asio::buffer(_buffer), [self = shared_from_this()](Failure failure, std::size_t size) {
            if (failure)
                self->Tell(&Handlers::closedByPeer, failure == asio::error::eof ? "" : failure.message());
            const Next next =
                failure ? Next::Close : self->Tell(&Handlers::received, std::string_view(self->_buffer.data(), size));
            if (next == Next::Read)
                self->Read();
            else if (next == Next::Pause)
                self->_paused = true;
            else
                self->Close();
        });
    }

    void Write() {
        // The buffer only refers to the front string. Adding to a deque's end leaves its other
        // elements in place, so the string holds until `pop_front`.
        asio::async_write(_socket, asio::buffer(_outbox.front()),
                          [self = shared_from_this()](Failure failure, std::size_t) {
                              self->Tell(&Handlers::sent, failure ? failure.message() : "");
                              self->_outbox.pop_front();
                              if (!self->_outbox.empty())
                                  self->Write();
                              else if (self->_closing)
                                  self->Close();
                          });
    }

    asio::ip::tcp::socket _socket;
    std::array<char, 1 << 16> _buffer{};
    std::deque<std::string> _outbox;
    bool _closing = false;
    bool _paused = false;
    std::mutex _mutex;
    Handlers _handlers;
};

bool IsIpAddress(const std::string& text) {
    boost::system::error_code failure;
    asio::ip::make_address(text, failure);
    return !failure;
}

TcpSocket::TcpSocket(const std::string& address, std::uint16_t port, AddressFamily family, Handlers handlers)
    : _loop(SocketLoop::Get()) {
    // Throws for text that is no numeric address, before anything is posted.
    const asio::ip::tcp::endpoint peer(asio::ip::make_address(address), port);
    if (peer.address().is_v6() != (family == AddressFamily::IPv6))
        throw Error("{} is not of the socket's address family", address);
    _session = std::make_shared<Session>(_loop->context, std::move(handlers));
    _loop->Post([session = _session, peer] { session->Connect(peer); });
}

TcpSocket::~TcpSocket() {
    // Silenced first, so that no handler runs once the destructor returns. The close is posted
    // behind the earlier sends, which are therefore queued before it looks at the outbox.
    _session->Silence();
    _loop->Post([session = std::move(_session)] { session->Close(); });
}

void TcpSocket::ReadAgain() {
    _loop->Post([session = _session] { session->ReadAgain(); });
}

void TcpSocket::Send(std::string bytes) {
    _loop->Post([session = _session, bytes = std::move(bytes)]() mutable { session->Send(std::move(bytes)); });
}

}  // namespace engine
