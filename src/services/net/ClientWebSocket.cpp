/*
 * Runs one websocket at a time and passes its events to the callbacks given to `Init`. `Init`
 * closes the old socket, stores the new settings and attaches the handlers before it connects.
 * Bodies are framed on the way out, and arriving frames become messages in a `ByteBuffer`. Close
 * and error both end in `ReportDisconnect`, where they share one flag. `ReConnect` runs `Init`
 * again with the stored settings after a second.
 */
#include "services/net/ClientWebSocket.h"

#include "engine/core/Time.h"
#include "host/base/ScriptLog.h"
#include "services/net/Framing.h"

namespace services {

using namespace engine;

void ClientWebSocket::Init(std::string address, std::string port, OnServerConnect onConnect, OnServerMessage onMessage,
                           OnServerCloseConnect onClose, OnServerCloseConnect onError) {
    mStrIP = std::move(address);
    mStrPort = std::move(port);
    const std::string url = mStrIP + mStrPort;
    CloseConnect();
    // Reset after `CloseConnect`, so that a report made from within that call cannot use up the
    // single one of the new connection.
    isDisconnectNotified = false;
    LogInfo("创建一个新的websocket啦:{}", url);
    mOnConnect = std::move(onConnect);
    mServerMessage = std::move(onMessage);
    mCloseConnect = std::move(onClose);
    mErrorConnect = std::move(onError);

    webSocket = std::make_unique<WebSocket>(url);
    // The handlers are attached before `Connect`, or an event raised during that call would be
    // lost.
    webSocket->onOpen.Add<&ClientWebSocket::OnOpen>(this);
    webSocket->onMessage.Add<&ClientWebSocket::OnMessageReceived>(this);
    webSocket->onClosed.Add<&ClientWebSocket::OnClosed>(this);
    webSocket->onError.Add<&ClientWebSocket::OnError>(this);
    try {
        webSocket->Connect();
    } catch (const std::exception& error) {
        LogInfo("连接时发生错误1: {}", error.what());
    }
}

void ClientWebSocket::Send(std::string_view body, std::int16_t id) {
    if (webSocket)
        webSocket->Send(framing::EncodeFrame(body, id));
    else
        LogInfo("WebSocket is not connected.");
}

bool ClientWebSocket::IsConnect() const {
    return webSocket && webSocket->GetState() == WebSocket::State::Open;
}

void ClientWebSocket::CloseConnect() {
    if (!webSocket)
        return;
    // Every state but these two goes on to `Close`, so an attempt that is not open yet is ended
    // too.
    if (webSocket->GetState() == WebSocket::State::Closing || webSocket->GetState() == WebSocket::State::Closed)
        return LogInfo("WebSocket is already closing or closed.");
    try {
        webSocket->Close();
    } catch (const std::exception& error) {
        LogInfo("关闭连接时发生错误2: {}", error.what());
    }
}

void ClientWebSocket::ReConnect() {
    // Tests and takes the lock in one step: more calls during the wait start no second routine.
    if (!std::exchange(lockReconnect, true))
        StartRoutine(SetReConnect());
}

Routine ClientWebSocket::SetReConnect() {
    co_await Seconds(1);
    CloseConnect();
    // `Init` takes its parameters by value, so the members are copied before it moves the copies
    // back into them.
    Init(mStrIP, mStrPort, mOnConnect, mServerMessage, mCloseConnect, mErrorConnect);
    lockReconnect = false;
}

// The callbacks are called on copies, because one may connect again and so replace itself.
void ClientWebSocket::OnOpen() {
    LogInfo("-WebSocket Open!\n{}", static_cast<float>(The<Time>().Now()));
    if (const OnServerConnect callback = mOnConnect)
        callback(0);
}

void ClientWebSocket::OnMessageReceived(const std::string& frame) {
    // The clamp keeps `substr` from throwing: a frame of 1 byte gives an empty view, which
    // `ToMessage` answers with nothing.
    const std::string_view fromId =
        std::string_view(frame).substr(std::min<std::size_t>(framing::IdOffset, frame.size()));
    if (const OnServerMessage callback = mServerMessage)
        callback(std::make_shared<ByteBuffer>(GetMessageData(fromId)));
}

std::optional<std::string> ClientWebSocket::GetMessageData(std::string_view fromId) {
    constexpr std::size_t Noteworthy = 2000;
    if (fromId.size() > Noteworthy)
        host::CLuaFunction::Log("消息ID{}消息大小：{}", framing::ShortAt(fromId, 0), fromId.size());
    return framing::ToMessage(fromId);
}

void ClientWebSocket::OnClosed(int code, const std::string& reason) {
    CloseConnect();
    const std::string text = fmt::format("-WebSocket closed! Code: {0} Message: {1}\n", code, reason);
    LogInfo("{}{}", text, static_cast<float>(The<Time>().Now()));
    ReportDisconnect(mCloseConnect, text);
}

void ClientWebSocket::OnError(const std::string& message) {
    CloseConnect();
    const std::string text = fmt::format("-An error occured: {0}\n", message.empty() ? "Unknown Error " : message);
    LogInfo(text);
    ReportDisconnect(mErrorConnect, text);
}

void ClientWebSocket::ReportDisconnect(OnServerCloseConnect callback, const std::string& text) {
    // Without a callback the test stops before the exchange, and the flag stays as it was.
    if (callback && !std::exchange(isDisconnectNotified, true))
        callback(text);
}

}  // namespace services
