#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/sockets/WebSocket.h"
#include "services/net/ByteBuffer.h"

namespace services {

using OnServerConnect = std::function<void(int errorCode)>;
using OnServerMessage = std::function<void(std::shared_ptr<ByteBuffer> message)>;
using OnServerCloseConnect = std::function<void(std::string reason)>;

/// Owns the connection to the game server: frames what is sent, unframes what arrives, and reports a connection's
/// close or error once.
class ClientWebSocket : public engine::Component {
public:
    /// The URL is the address and the port with nothing between them. A connection that this replaces is heard no more.
    void Init(std::string address, std::string port, OnServerConnect onConnect, OnServerMessage onMessage,
              OnServerCloseConnect onClose, OnServerCloseConnect onError);
    void Send(std::string_view body, std::int16_t id);
    bool IsConnect() const;
    void CloseConnect();
    /// Connects again in a second.
    void ReConnect();
    void CancelBack() {}

    static std::optional<std::string> GetMessageData(std::string_view fromId);

private:
    engine::Routine SetReConnect();
    void OnOpen();
    void OnMessageReceived(const std::string& frame);
    void OnClosed(int code, const std::string& reason);
    void OnError(const std::string& message);
    void ReportDisconnect(OnServerCloseConnect callback, const std::string& text);

    std::unique_ptr<engine::WebSocket> webSocket;
    OnServerConnect mOnConnect;
    OnServerMessage mServerMessage;
    OnServerCloseConnect mCloseConnect;
    OnServerCloseConnect mErrorConnect;
    std::string mStrIP;
    std::string mStrPort;
    bool isDisconnectNotified = false;
    bool lockReconnect = false;
};

}  // namespace services
