#pragma once

#include <future>
#include <string>

#include "engine/core/Engine.h"

namespace app {

/// The whole game on one engine, with its first scene about to load. Whoever makes it steps the frames.
class Application {
public:
    /// `environment.settings` are laid over the content's own. Throws when the content folder is not a packed one.
    explicit Application(engine::Environment environment);

    engine::Engine& World() { return _engine; }
    /// Unless the environment is headless, the graphics driver begins to load on a thread of its own as soon as the
    /// engine is there, for the window that the main loop opens. This hands that thread over.
    std::future<void> TakeDriverLoading() { return std::move(_driverLoading); }

private:
    engine::Engine _engine;
    std::future<void> _driverLoading;
};

/// Reads a flat JSON object. Throws when the file is anything else.
engine::ValueMap ReadSettings(const std::string& path);

}  // namespace app
