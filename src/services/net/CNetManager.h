#pragma once

#include "services/net/ClientWebSocket.h"

namespace services {

/// The scripts' door to the game server. The callbacks take effect at the next `ConnectServer`.
class CNetManager final : public engine::Shared {
public:
    void SetOnConnectCallback(OnServerConnect callback) { mOnConnect = std::move(callback); }
    void SetServerMessageCallback(OnServerMessage callback) { mServerMessage = std::move(callback); }
    void SetCloseConnectCallback(OnServerCloseConnect callback) { mCloseConnect = std::move(callback); }
    void SetErrorConnectCallback(OnServerCloseConnect callback) { mErrorConnect = std::move(callback); }

    /// Always false: the outcome arrives through the callbacks.
    bool ConnectServer(std::string address, std::string port);
    /// The body is the first block of bytes that has been written to `buffer`.
    void Send(const ByteBuffer& buffer, std::int16_t id);
    bool IsConnect() const;
    /// Closes the connection; the manager can connect again.
    void Destroy();
    void Run() {}

private:
    engine::Ref<ClientWebSocket> m_clientSocket;
    OnServerConnect mOnConnect;
    OnServerMessage mServerMessage;
    OnServerCloseConnect mCloseConnect;
    OnServerCloseConnect mErrorConnect;
};

}  // namespace services
