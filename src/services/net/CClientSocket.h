#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/sockets/TcpSocket.h"

namespace services {

enum class EmSocketEventType {
    emSocketEventType_None = 0,
    emSocketEventType_Connect = 1,
    emSocketEventType_Receive = 2,
    emSocketEventType_Close = 4,
};

struct CSocketEvent {
    EmSocketEventType eEventType = EmSocketEventType::emSocketEventType_None;
    /// For a connect one byte, 0 after a success and 1 after a failure; for a receive the message.
    std::optional<std::string> byData;

    bool operator==(const CSocketEvent&) const = default;
};

/// A plain TCP client for the game server's framing. What happens on the socket thread is queued for the main thread
/// to poll.
class CClientSocket {
public:
    static constexpr std::size_t BUFFER_SIZE = 65536;
    /// Reading pauses when this much waits in the queue, so that a fast peer cannot fill the memory, and goes on once
    /// the queue holds half of it. An event counts its bytes and `CostOfAnEvent`.
    static constexpr std::size_t Backlog = 1 << 20;
    static constexpr std::size_t CostOfAnEvent = 128;

    ~CClientSocket() { CloseConnect(); }

    /// Throws when the address is not numeric or the port no port. False when connecting has not begun.
    bool ConnectServer(const std::string& address, const std::string& port, engine::AddressFamily family);
    /// Dropped unless the socket is connected.
    void Send(std::string_view body, std::int16_t id);
    /// Also while still connecting.
    bool IsConnect() const { return _state != State::None; }
    /// Queues no event.
    void CloseConnect();

    std::optional<CSocketEvent> GetSocketEvent();
    /// Takes them all, the oldest first.
    std::deque<CSocketEvent> GetAllSocketEvent();
    void AddSocketEventQueue(CSocketEvent event);
    /// What the queue holds, as the backlog counts it.
    std::size_t QueuedCost();

    static std::optional<std::string> GetMessageData(std::string_view fromId);

private:
    enum class State { None, Connecting, Connected };

    void ConnectServerCallBack(const std::string& error);
    engine::TcpSocket::Next ReceiveData(std::string_view bytes);
    /// Under the queue's lock. Whether reading, paused, should go on.
    bool Took(const CSocketEvent& event);
    void ReadAgainIf(bool taken);
    static void SendCallBack(const std::string& error);
    void QueueCompleteFrames();
    void OnLost(const std::string& error);

    std::atomic<State> _state = State::None;
    std::unique_ptr<engine::TcpSocket> m_Socket;
    /// Made at each connect. Its first `m_nBufferLength` bytes are the beginning of a frame whose end has not arrived.
    std::vector<char> m_byBuffer;
    std::int32_t m_nBufferLength = 0;
    std::mutex _queueLock;
    std::deque<CSocketEvent> m_socketEventQueue;
    std::size_t _queuedCost = 0;
    bool _paused = false;
};

}  // namespace services
