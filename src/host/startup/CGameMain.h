#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/base/MonoSingleton.h"

namespace engine {
class AndroidObject;
class Screen;
}  // namespace engine

namespace host {

using OnGetDataHandler = std::function<void(bool success, const std::string& message)>;
using OnShowModalHandler = std::function<void(const std::string& message)>;
using OnErrorGetHandler = std::function<void(const std::string& message)>;

/// The main controller. It prepares the process, passes the application's life on to the scripts, and offers them the
/// device's services.
class CGameMain final : public MonoSingleton<CGameMain> {
public:
    static void Describe(engine::TypeBuilder<CGameMain>& type);

    /// Goes to the scripts, or waits in `deepLink` until they have started.
    void onDeepLinkActivated(const std::string& url);
    void OnInitLuaManager() {}
    /// The hook for a failed start-up, which has no effect on this platform.
    void InitUpdateResourceFail() {}
    /// Only keeps the callbacks: this platform has no such dialog.
    void ShowModal(std::string_view title, std::string_view content, std::string_view sureText,
                   std::string_view cancelText, OnShowModalHandler sure, OnShowModalHandler cancel);

    void ScreenHorizontal();
    void ScreenVertital();
    void SetRenderScale(float scale);
    /// At the end of the frame; as a PNG when the path ends in ".png", otherwise as a JPEG.
    void ScreenShotByRect(engine::Rect rect, std::string path, int quality);

    bool CanHaveSomeOneApp(std::string_view apkName) const;
    void OpenPackage(const std::string& pkgName, std::shared_ptr<engine::AndroidObject> activity = {}) const;
    /// The OpenGL ES version in hexadecimal, or "0".
    std::string GetOpenGL() const;
    void SafeAreaDataCallBack(const std::string& message);
    const std::optional<std::string>& GetSafeAreaData() const { return safeDataMessage; }

    void SetGetDataHandler(OnGetDataHandler handler) { mGetDataHandler = std::move(handler); }
    /// The handler gets the body, also of an error page, or else the text of the connection's error.
    void Get(std::string url, int timeout);

    /// Each of these three starts the capture of errors: a second after one is logged, its report goes to the handler.
    void SetErrorGetHandler(OnErrorGetHandler handler);
    /// Only keeps the settings of a mail report, which this platform never sends.
    void Initialize(std::string fromAddress, std::string fromPassword, std::string toAddress, std::string info,
                    bool screen, std::optional<std::string> host);
    void InitWebHook(std::string url, std::string extraParam);
    void HandleMessage(const std::string& text, const std::string& stackTrace, engine::LogLevel type);
    void SendEmail(std::string_view /*subject*/, std::string_view /*mail*/, std::string_view /*url*/,
                   std::string_view /*fromEmail*/, std::string_view /*fromPassword*/, std::string_view /*toEmail*/) {}
    /// Posts a report with the scripts' player information. An empty url means that of `InitWebHook`.
    void SendWebHook(const std::string& msg, const std::string& url);
    engine::Routine SendWebhookMessage(std::string message, std::string webhookUrl);

    void OnWake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

    std::string deepLink;
    /// Pixels that the screen adaptation adds to the safe area's inset.
    int offsetPosY = 0;

private:
    engine::Routine RunGet(std::string url, int timeout);
    void ListenToLog();
    engine::Routine Report(std::string text);

    std::optional<std::string> safeDataMessage;
    /// Where the render scale is set.
    engine::Screen* renderPipelineAsset = nullptr;
    OnGetDataHandler mGetDataHandler;
    OnShowModalHandler mSureHandler;
    OnShowModalHandler mCancelHandler;

    bool initLog = false;
    std::string lastLogString;
    std::string lastLogStackTrace;
    engine::LogLevel lastLogType = engine::LogLevel::Info;
    std::string lastSendStr;
    OnErrorGetHandler mErrorGetHandler;
    std::string fromEmailAddress;
    std::string fromEmailPassword;
    std::string toEmailAddress;
    std::string logInfo;
    bool bIsScreen = false;
    std::string m_host;
    std::string errorFilePath;
    std::string webHookUrl;
    std::string webHookExtram;
};

}  // namespace host
