/*
 * Turns logged errors into reports for the scripts' handler, and posts messages to a webhook. The
 * set-up methods subscribe `HandleMessage` to the logger; it filters the entries and starts
 * `Report`, which waits and then calls the handler. The webhook is a path of its own:
 * `SendWebHook` adds the player information fetched from Lua, and `SendWebhookMessage` wraps the
 * text in JSON and posts it.
 */
#include "engine/core/Files.h"
#include "engine/core/Logger.h"
#include "engine/net/Web.h"
#include "framework/services/Core.h"
#include "host/base/GameEntry.h"
#include "host/base/ScriptLog.h"
#include "host/script/LuaComponent.h"
#include "host/startup/CGameMain.h"
#include "host/util/JsonUtil.h"

namespace host {

using namespace engine;

namespace {

struct WebhookContent {
    static void Fields(auto& self, auto visit) { visit("text", self.text); }

    std::string text;
};

// The visited names become the JSON keys, so a report reads {"msg_type": "text", "content":
// {"text": "..."}}. The receiver depends on them.
struct WebhookData {
    static void Fields(auto& self, auto visit) {
        visit("msg_type", self.msg_type);
        visit("content", self.content);
    }

    std::string msg_type;
    WebhookContent content;
};

}  // namespace

void CGameMain::ListenToLog() {
    // `exchange` returns the old flag, so only the first call subscribes; a second subscription
    // would handle each entry twice.
    if (!std::exchange(initLog, true))
        The<Logger>().onEntry.Add(
            this, [this](const LogEntry& entry) { HandleMessage(entry.message, entry.stackTrace, entry.level); });
}

void CGameMain::SetErrorGetHandler(OnErrorGetHandler handler) {
    mErrorGetHandler = std::move(handler);
    ListenToLog();
}

void CGameMain::Initialize(std::string fromAddress, std::string fromPassword, std::string toAddress, std::string info,
                           bool screen, std::optional<std::string> host) {
    CLuaFunction::Log("发件箱：{}", fromAddress);
    fromEmailAddress = std::move(fromAddress);
    fromEmailPassword = std::move(fromPassword);
    toEmailAddress = std::move(toAddress);
    logInfo = std::move(info);
    bIsScreen = screen;
    // Without a host from the caller, the `MailHost` setting is used.
    m_host = host.value_or(The<Environment>().settings["MailHost"].ToText());
    ListenToLog();
}

void CGameMain::InitWebHook(std::string url, std::string extraParam) {
    webHookUrl = std::move(url);
    webHookExtram = std::move(extraParam);
    ListenToLog();
}

void CGameMain::HandleMessage(const std::string& text, const std::string& stackTrace, LogLevel type) {
    const auto entry = std::tie(text, stackTrace, type);
    // A tuple of references to the three members: comparing it reads them, and assigning to it
    // below writes them. It is updated before the level is checked, so error A, info B, error A
    // passes this test both times, and `Report` has to stop the second A.
    auto last = std::tie(lastLogString, lastLogStackTrace, lastLogType);
    if ((text.empty() && stackTrace.empty()) || entry == last)
        return;
    last = entry;
    if (type < LogLevel::Error || !initLog || !Owner().IsActive())
        return;
    try {
        RemoveFile(errorFilePath, The<Environment>().dataFolder);
    } catch (const std::exception&) {  // as silent as ever, since logging it would come back here
    }
    StartRoutine(Report(type == LogLevel::Exception
                            ? fmt::format("device: {0}\nException: {1}\nstack trace: {2}", "", text, stackTrace)
                            : fmt::format("Error: {0}\nstack trace: {1}", text, stackTrace)));
}

// The text is stored as the last one sent and compared with its predecessor only after the wait.
// If the same text comes up twice in a row, the second routine ends here without calling the
// handler.
Routine CGameMain::Report(std::string text) {
    co_await Seconds(1);
    if (std::exchange(lastSendStr, text) == text)
        co_return;
    if (const OnErrorGetHandler handler = mErrorGetHandler)
        handler(text);
    if (!fromEmailAddress.empty())
        framework::WriteInfo("发送错误日志啦");
}

void CGameMain::SendWebHook(const std::string& msg, const std::string& url) {
    const std::string address = url.empty() ? webHookUrl : url;
    if (address.empty())
        return;
    try {
        const ValueList player = GameEntry::Lua()->CallFunction("LuaCGameManager.GetExtraInfo");
        // An empty list has no front to read. The error is caught below, like one raised by the
        // Lua call, so the report is logged as failed and not posted.
        if (player.empty())
            throw Error("LuaCGameManager.GetExtraInfo has given no result");
        StartRoutine(
            SendWebhookMessage("玩家信息:\n" + webHookExtram + player.front().ToText() + "\n报错信息:" + msg, address));
    } catch (const std::exception& error) {
        CLuaFunction::Log("Error sending webhook message: {}", error.what());
    }
}

Routine CGameMain::SendWebhookMessage(std::string message, std::string webhookUrl) {
    const std::string now = CLuaFunction::CurrentDateTimeFormatted();
    // Cuts the time at its last dot: one that ends in 12:30:05.123 is sent as 12:30:05. Without a
    // dot `rfind` gives `npos`, and `substr` keeps the whole text.
    const WebhookData report{"text", {"触发时间:" + now.substr(0, now.rfind('.')) + "\n" + message}};
    WebRequest request = WebRequest::Post(std::move(webhookUrl), JsonUtil::toJson(report),
                                          "application/json;charset=utf-8", "content-type");
    request.longestAnswer = WebRequest::LongestForScripts;
    co_await Fetch(std::move(request));
}

}  // namespace host
