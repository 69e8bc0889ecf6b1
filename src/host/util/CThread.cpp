/*
 * Saves a game's text on a pool thread, creating its folder first if that is missing.
 */
#include "host/util/CThread.h"

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Threads.h"

namespace host {

void CThread::StartThread(std::optional<std::string> saveDir, std::optional<std::string> path,
                          std::optional<std::string> data) {
    if (!saveDir || !path || !data)
        return;
    // The job owns its strings and a copy of the data folder's path, so it neither refers to the
    // caller's variables nor asks the environment from another thread.
    engine::PostToThreadPool([folder = std::move(*saveDir), file = std::move(*path), text = std::move(*data),
                              inside = engine::The<engine::Environment>().dataFolder] {
        if (!std::filesystem::is_directory(folder)) {
            engine::LogInfo("存档文件夹不存在 创建文件夹");
            engine::MakeFolders(folder, inside);
        }
        engine::ReplaceFile(file, text, inside);
    });
}

}  // namespace host
