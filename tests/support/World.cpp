/*
 * Owns the engine that a test runs on: starts it on folders inside `scratch`, collects its log in
 * `_log`, serves in-memory files from `_files` and moves its clock by fixed frames. Each restart
 * connects the log and a fresh file source through Watch, so files put before it have to be put
 * again. At the end, errors left in the log fail the test.
 */
#include "support/World.h"

#include <filesystem>
#include <thread>

#include "app/Modules.h"
#include "engine/Module.h"
#include "engine/assets/Bundle.h"
#include "engine/core/Files.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "support/Driver.h"

namespace support {

using namespace engine;

std::string PackedContentFolder() {
    return ProgramFolder() + "/../content";
}

World::World() {
    Restart();
}

World::~World() {
    // The engine goes first, so that errors logged while it shuts down are checked too.
    world.reset();
    EXPECT_THAT(TakeErrors(), testing::IsEmpty()) << "The log holds errors that the test did not expect";
}

void World::Restart() {
    // Ends the old engine before the new one is made; the assignment alone would let them overlap.
    world.reset();
    world = std::make_unique<Engine>(Environment{.contentFolder = scratch / "content", .dataFolder = scratch / "data"});
    RegisterTypes(The<TypeRegistry>());
    Watch();
}

void World::Watch() {
    The<Logger>().onEntry.Add(nullptr, [this](const LogEntry& entry) { _log.push_back(entry); });
    _files = std::make_shared<MemorySource>();
    The<Assets>().Mount(_files);
}

void World::Step(int frames) {
    driver::Step(frames);
}

void World::Run(std::chrono::duration<double> time) {
    Step(RoundToInt(time.count() / FrameTime));
}

void World::RunAsleep(std::chrono::duration<double> time, const std::function<void()>& woke) {
    Engine& engine = Engine::Current();
    // Half a frame of tolerance absorbs rounding in `left`, so that no stray frame follows.
    for (double left = time.count(); left > FrameTime / 2;) {
        // Leaves room for the frame that ends the sleep: with 1 s left and nothing due, `idle` is
        // 59/60 s and one step takes it all.
        const float idle = std::max(static_cast<float>(std::min(engine.SecondsToNextFrame(), left - FrameTime)), 0.0f);
        left -= FrameTime + idle;
        engine.Step(FrameTime + idle, idle, left > FrameTime / 2 ? std::function<void()>() : woke);
    }
}

bool World::RunUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        Step();
        std::this_thread::sleep_for(200us);
    }
    return true;
}

void World::PutFile(const std::string& path, std::string bytes) {
    _files->Put(path, std::move(bytes));
}

void World::MountContent() {
    app::RegisterModules();
    for (const auto& file : std::filesystem::recursive_directory_iterator(PackedContentFolder()))
        if (file.is_regular_file())
            if (const std::string bytes = ReadFile(file.path()); Bundle::LooksLikeOne(bytes))
                The<Assets>().Mount(Bundle::FromMemory(bytes));
    The<Assets>().Mount(_files);
}

Ref<Node> World::Build(std::string json, Ref<Node> parent) {
    // A new path each time, so that no build overwrites the file of an earlier one.
    const std::string path = fmt::format("built{}.json", ++_built);
    PutFile(path, std::move(json));
    return The<Assets>().Load<Template>(path)->Create(parent);
}

std::vector<std::string> World::TakeLog(LogLevel level) {
    std::vector<std::string> messages;
    std::erase_if(_log, [&](const LogEntry& entry) {
        // Levels above Error count as Error.
        const bool taken = std::min(entry.level, LogLevel::Error) == level;
        if (taken)
            messages.push_back(entry.message);
        return taken;
    });
    return messages;
}

}  // namespace support

#ifdef __SANITIZE_ADDRESS__
/// Keeps the graphics driver loaded after a window has closed, or what it holds for good would be reported as leaked.
extern "C" int dlclose(void*) noexcept {
    return 0;
}
#endif
