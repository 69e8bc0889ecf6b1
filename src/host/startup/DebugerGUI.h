#pragma once

#include <deque>
#include <string>

#include "engine/core/Logger.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace host {

/// A log console inside the game. It always collects, and shows while `visible` is set in a debug build. The gestures
/// that open it, and the frame rate, exist only in builds that define `EnableLog`.
class DebugerGUI final : public engine::Component {
public:
    struct Log {
        std::string message;
        std::string stackTrace;
        engine::LogLevel type = engine::LogLevel::Info;
    };

    static constexpr const char* windowTitle = "Debug（打印日志）";
    static constexpr float margin = 20;

    static void Describe(engine::TypeBuilder<DebugerGUI>& type);
    DebugerGUI();

    const std::deque<Log>& Logs() const { return logs; }

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    /// Every frame while it shows; else only what the player does can open it.
    double SecondsToNextUpdate() const override;

    bool visible = false;
    /// The character that the key types.
    std::string toggleKey = "`";
    bool StackLog = false;
    bool restrictLogCount = true;
    bool shakeToOpen = true;
    float FontSize = 30;
    float ScrollbarSize = 50;
    float shakeAcceleration = 100;
    int maxLogs = 1000;

private:
    void HandleLog(const engine::LogEntry& entry);
    void WatchGestures();
    void MeasureFrameRate();
    void MakeWindow();
    void Draw();
    std::string Listing() const;

    std::deque<Log> logs;
    engine::Vec2 scrollPosition;
    bool collapse = false;
    float fpsMeasuringDelta = 2;
    float timePassed = 0;
    int m_FrameCount = 0;
    float m_FPS = 0;
    /// In pixels, from the screen's upper left.
    engine::Rect windowRect;
    engine::Ref<engine::Node> _canvas;
};

}  // namespace host
