/*
 * Keeps one `ClientWebSocket`, created at the first connect and reused by later ones, and hands it
 * the callbacks that are stored at that moment.
 */
#include "services/net/CNetManager.h"

#include "engine/scene/Node.h"

namespace services {

using namespace engine;

bool CNetManager::ConnectServer(std::string address, std::string port) {
    if (!m_clientSocket) {
        m_clientSocket = Node::Create("WebSocketItem")->Add<ClientWebSocket>();
        m_clientSocket->Owner().KeepAcrossScenes();
    }
    // The callbacks are copied, not moved, so the manager still has them for the next connect.
    m_clientSocket->Init(std::move(address), std::move(port), mOnConnect, mServerMessage, mCloseConnect, mErrorConnect);
    return false;
}

void CNetManager::Send(const ByteBuffer& buffer, std::int16_t id) {
    m_clientSocket->Send(ByteBuffer(buffer.ToBytes()).ReadBytes(), id);
}

bool CNetManager::IsConnect() const {
    return m_clientSocket && m_clientSocket->IsConnect();
}

void CNetManager::Destroy() {
    LogInfo("客户端主动断开连接！！！！！！！！！！！！");
    if (m_clientSocket)
        m_clientSocket->CloseConnect();
}

}  // namespace services
