#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine/assets/Assets.h"
#include "engine/core/Logger.h"
#include "engine/scene/Scene.h"
#include "support/ScratchFolder.h"

namespace support {

using namespace std::chrono_literals;

/// What the build has packed from content/.
std::string PackedContentFolder();

/// A fixture with a new engine, its own data folder and a clock that the test steps. An error in the log fails the
/// test unless the test takes it.
class World : public testing::Test {
protected:
    static constexpr float FrameTime = 1.0f / 60;

    World();
    ~World() override;

    void Step(int frames = 1);
    void Run(std::chrono::duration<double> time);
    /// Runs as the window's loop does, which sleeps while nothing is due: each sleep passes in the frame that ends it.
    /// `woke` is handed over as the desktop's events are, by the last frame, once its sleep has passed.
    void RunAsleep(std::chrono::duration<double> time, const std::function<void()>& woke = {});
    /// Steps until the condition holds, leaving other threads real time to work. False after 20 real seconds.
    [[nodiscard]] bool RunUntil(const std::function<bool()>& condition);

    /// Makes a file loadable as an asset.
    void PutFile(const std::string& path, std::string bytes);
    /// Makes the shipped art, sounds and templates loadable.
    void MountContent();
    /// Creates the nodes that a template's JSON describes.
    engine::Ref<engine::Node> Build(std::string json, engine::Ref<engine::Node> parent = {});

    /// The messages logged so far at one level; taking the errors includes the exceptions.
    std::vector<std::string> TakeLog(engine::LogLevel level = engine::LogLevel::Info);
    std::vector<std::string> TakeWarnings() { return TakeLog(engine::LogLevel::Warning); }
    std::vector<std::string> TakeErrors() { return TakeLog(engine::LogLevel::Error); }

    /// Quits the engine and starts another on the same data folder.
    void Restart();
    /// Connects the log and the files to an engine that a fixture has started in place of `world`.
    void Watch();

    ScratchFolder scratch;
    std::unique_ptr<engine::Engine> world;

private:
    std::shared_ptr<engine::MemorySource> _files;
    std::vector<engine::LogEntry> _log;
    int _built = 0;
};

/// Matches a callable that throws with `text` somewhere in the message.
inline auto FailsWith(const std::string& text) {
    return testing::ThrowsMessage<std::exception>(testing::HasSubstr(text));
}

}  // namespace support
