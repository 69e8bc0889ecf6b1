/*
 * Runs one TCP connection and turns what happens on it into queued events. Received bytes gather
 * in m_byBuffer, complete frames are cut from it and queued, and the polling side takes them out.
 * The queued cost links both sides: ReceiveData pauses reading at the backlog, and taking events
 * resumes it. The queue, its cost and the pause flag are shared under _queueLock, while _state is
 * atomic.
 */
#include "services/net/CClientSocket.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "host/base/ScriptLog.h"
#include "services/net/Framing.h"

namespace services {

using namespace engine;
using enum EmSocketEventType;

bool CClientSocket::ConnectServer(const std::string& address, const std::string& port, AddressFamily family) {
    if (IsConnect()) {
        host::CLuaFunction::Log("scoket 还在呢");
        return false;
    }
    const auto portNumber = ParseNumber<std::uint16_t>(Trim(port));
    if (!IsIpAddress(address) || !portNumber)
        throw Error("\"{}\" and \"{}\" are no numeric address and port", address, port);

    // The old socket is dropped before the queue and the buffer are cleared, because its handlers
    // write to both. Clearing keeps events of the former connection from being taken for those of
    // the new one.
    m_Socket.reset();
    GetAllSocketEvent();  // and, with no socket, no reading goes on
    m_nBufferLength = 0;
    m_byBuffer.assign(BUFFER_SIZE, 0);
    // Set before the socket is made, since a later assignment could overwrite the state its
    // connected handler had set.
    _state = State::Connecting;
    try {
        m_Socket =
            std::make_unique<TcpSocket>(address, *portNumber, family,
                                        TcpSocket::Handlers{
                                            .connected = std::bind_front(&CClientSocket::ConnectServerCallBack, this),
                                            .received = std::bind_front(&CClientSocket::ReceiveData, this),
                                            .closedByPeer = std::bind_front(&CClientSocket::OnLost, this),
                                            .sent = SendCallBack,
                                        });
    } catch (const std::exception& error) {
        LogInfo("ConnectServer : {}", error.what());
        // No event is queued here; the false result is the only sign of this failure.
        _state = State::None;
    }
    return m_Socket != nullptr;
}

// The state changes before the event is queued, so that whoever sees the event can act on it at once.
void CClientSocket::ConnectServerCallBack(const std::string& error) {
    _state = error.empty() ? State::Connected : State::None;
    AddSocketEventQueue({emSocketEventType_Connect, std::string(1, error.empty() ? '\0' : '\1')});
    if (!error.empty())
        LogInfo("ConnectServerCallBack : {}", error);
}

TcpSocket::Next CClientSocket::ReceiveData(std::string_view bytes) {
    while (!bytes.empty()) {
        // Takes no more than the free space. With 65,000 bytes held, the first piece has at most
        // 536, and cutting frames after it makes room for the next.
        const std::string_view piece = bytes.substr(0, BUFFER_SIZE - m_nBufferLength);
        bytes.remove_prefix(piece.size());
        std::ranges::copy(piece, m_byBuffer.begin() + m_nBufferLength);
        m_nBufferLength += static_cast<std::int32_t>(piece.size());
        QueueCompleteFrames();
        // Still full after cutting means that the pending frame cannot be completed here. Without
        // this exit the next piece would be empty and the loop would not end.
        if (static_cast<std::size_t>(m_nBufferLength) == BUFFER_SIZE) {
            OnLost("the buffer is full and holds no frame");
            return TcpSocket::Next::Close;
        }
    }
    // The test and the flag share one lock with the taking side. Otherwise the queue could be
    // drained between them, and nothing would resume the reading.
    const std::scoped_lock lock(_queueLock);
    _paused = _queuedCost >= Backlog;
    return _paused ? TcpSocket::Next::Pause : TcpSocket::Next::Read;
}

void CClientSocket::QueueCompleteFrames() {
    std::size_t consumed = 0;
    for (std::string& message :
         framing::CutFrames({m_byBuffer.data(), static_cast<std::size_t>(m_nBufferLength)}, consumed))
        AddSocketEventQueue({emSocketEventType_Receive, std::move(message)});
    // Moves the unfinished rest to the front: with 100 bytes held and 70 consumed, the last 30
    // become the first.
    std::copy(m_byBuffer.begin() + consumed, m_byBuffer.begin() + m_nBufferLength, m_byBuffer.begin());
    m_nBufferLength -= static_cast<std::int32_t>(consumed);
}

void CClientSocket::OnLost(const std::string& error) {
    if (!error.empty())
        LogInfo("ReceiveData:{}", error);
    _state = State::None;
    AddSocketEventQueue({emSocketEventType_Close});
}

std::optional<std::string> CClientSocket::GetMessageData(std::string_view fromId) {
    return framing::ToMessage(fromId);
}

void CClientSocket::Send(std::string_view body, std::int16_t id) {
    // IsConnect is already true while connecting, so a caller should wait for the connect event
    // that reports success before sending.
    if (_state != State::Connected)
        return;
    std::string frame = framing::EncodeFrame(body, id);
    try {
        m_Socket->Send(std::move(frame));
    } catch (const std::exception& error) {
        LogInfo("send:{}", error.what());
    }
}

void CClientSocket::SendCallBack(const std::string& error) {
    if (!error.empty())
        LogInfo("SendCallBack:{}", error);
}

void CClientSocket::CloseConnect() {
    // Events already queued can still be taken afterwards, until the next ConnectServer discards
    // them.
    m_Socket.reset();
    _state = State::None;
}

namespace {

// The fixed part makes events without data count too: a close costs 128, and a message of 1,000
// bytes 1,128.
std::size_t CostOf(const CSocketEvent& event) {
    return CClientSocket::CostOfAnEvent + (event.byData ? event.byData->size() : 0);
}

}  // namespace

void CClientSocket::AddSocketEventQueue(CSocketEvent event) {
    const std::scoped_lock lock(_queueLock);
    // Counted before the move, after which the size of byData can no longer be relied on.
    _queuedCost += CostOf(event);
    m_socketEventQueue.push_back(std::move(event));
}

bool CClientSocket::Took(const CSocketEvent& event) {
    // The minimum keeps the unsigned total from wrapping below zero.
    _queuedCost -= std::min(CostOf(event), _queuedCost);
    // A pause lasts while the cost is at least 524,288. The exchange yields the old flag, so the
    // result is true just once, for the event that ends the pause.
    return std::exchange(_paused, _paused && _queuedCost >= Backlog / 2) && !_paused;
}

void CClientSocket::ReadAgainIf(bool taken) {
    if (taken && m_Socket)
        m_Socket->ReadAgain();
}

std::optional<CSocketEvent> CClientSocket::GetSocketEvent() {
    std::optional<CSocketEvent> oldest;
    bool readAgain = false;
    {
        const std::scoped_lock lock(_queueLock);
        if (m_socketEventQueue.empty())
            return std::nullopt;
        oldest = std::move(m_socketEventQueue.front());
        m_socketEventQueue.pop_front();
        readAgain = Took(*oldest);
    }
    // Called after the lock is released, since a ReceiveData that follows needs the same lock.
    ReadAgainIf(readAgain);
    return oldest;
}

std::deque<CSocketEvent> CClientSocket::GetAllSocketEvent() {
    std::deque<CSocketEvent> all;
    bool readAgain = false;
    {
        const std::scoped_lock lock(_queueLock);
        all = std::exchange(m_socketEventQueue, {});
        _queuedCost = 0;
        // An emptied queue ends a pause without testing the threshold.
        readAgain = std::exchange(_paused, false);
    }
    ReadAgainIf(readAgain);
    return all;
}

std::size_t CClientSocket::QueuedCost() {
    const std::scoped_lock lock(_queueLock);
    return _queuedCost;
}

}  // namespace services
