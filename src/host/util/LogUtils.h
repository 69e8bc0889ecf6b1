#pragma once

#include <string>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Value.h"

namespace host {

/// A log that is also kept in memory, and a file of the errors of this run.
class LogUtils {
public:
    struct State {
        std::string allLogStr;
        std::size_t characters = 0;  ///< of `allLogStr`, in UTF-16 units
        std::string logErrorPath;
        engine::WrittenFile logWrite{nullptr, std::fclose};
    };

    static std::string LogErrorRootPath();

    static void Log(const engine::Value& value, bool isAppend);
    static void AppendLog(const engine::Value& value);
    static void LogError(const engine::Value& value, bool containStackTrace);
    /// Only errors and exceptions are written. An empty stack trace is left out.
    static void LogToFile(std::string_view condition, std::string_view stackTrace, engine::LogLevel type);
    static void RefreshOrCreateFile();
};

}  // namespace host
