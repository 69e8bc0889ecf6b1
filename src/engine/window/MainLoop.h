#pragma once

#include <future>
#include <string>

namespace engine {

/// Steps the running engine until it is asked to quit, or for `frames` frames when that is above 0. It opens a window
/// unless the environment is headless, where each frame takes 1/60 s without waiting. SIGINT and SIGTERM ask to quit.
/// The last frame is written to `screenshotPath` as a PNG, unless that is empty. Throws when there is no display.
/// `driverLoading`, which loads the graphics driver ahead, has finished before the window opens: opening it may
/// change the environment that the driver reads, and no thread of ours holds a lock while the desktop's libraries
/// start. The first frames of the start are stepped while it loads, and only the last of them is shown.
void RunMainLoop(long long frames = 0, const std::string& screenshotPath = {}, std::future<void> driverLoading = {});

}  // namespace engine
