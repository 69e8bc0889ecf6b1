#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.h"

namespace engine {

class SocketLoop;

/// One websocket connection, "ws://" or "wss://" (the certificate and the host name are verified). Its events come on
/// the main thread, between frames, and end with the object. Every connection ends with `onClosed`; one that fails
/// has `onError` before that.
class WebSocket final : public Object {
public:
    enum class State { Connecting, Open, Closing, Closed };

    /// A longer message fails the connection.
    static constexpr std::size_t LongestMessage = 1 << 20;

    /// A message of more frames than this, empty ones and the control frames among them counted, fails the connection;
    /// and so does one that has not ended this many seconds after its first frame. Between messages, more control
    /// frames than this within that many seconds fail it too. Both are taken at `Connect`.
    int mostFramesOfAMessage = 4096;
    double longestMessageTime = 60;

    explicit WebSocket(std::string url);
    /// Closes the connection, without waiting for the peer.
    ~WebSocket() override;

    /// Throws when the URL is none of a websocket.
    void Connect();
    /// One binary message. What is sent while connecting waits its turn; after closing it is dropped.
    void Send(std::string bytes);
    void Close();
    State GetState() const { return _state; }

    Event<> onOpen;
    Event<const std::string&> onMessage;
    Event<int, const std::string&> onClosed;
    Event<const std::string&> onError;

private:
    class Link;
    template <class Stream>
    class Session;

    std::string _url;
    State _state = State::Closed;
    std::shared_ptr<SocketLoop> _loop;
    std::shared_ptr<Link> _link;
};

}  // namespace engine
