#include "host/util/LogUtils.h"

#include <fmt/chrono.h>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Logger.h"
#include "engine/core/Time.h"
#include "engine/core/Utf16.h"
#include "host/util/MiscUtils.h"

namespace host {
namespace {

using namespace engine;

constexpr std::size_t LongestLog = 1048576;

std::string LocalTime() {
    return fmt::format("{:%Y-%m-%d %H:%M:%S}",
                       fmt::localtime(std::chrono::system_clock::to_time_t(The<Time>().wallClock())));
}

}  // namespace

std::string LogUtils::LogErrorRootPath() {
    return The<Environment>().PersistentFolder() + "/LogError/";
}

void LogUtils::Log(const Value& value, bool isAppend) {
    LogInfo(value.ToText());
    if (isAppend)
        AppendLog(value);
}

void LogUtils::AppendLog(const Value& value) {
    try {
        State& state = The<State>();
        if (state.characters > LongestLog) {
            state.allLogStr.clear();
            state.characters = 0;
        }
        const std::string entry = "\n" + fmt::format("{0}   {1}", LocalTime(), value.ToText()) + "\n";
        state.allLogStr += entry;
        state.characters += ToUtf16(entry).size();
    } catch (const std::exception& error) {
        LogInfo(error.what());
    }
}

void LogUtils::LogError(const Value& value, bool containStackTrace) {
    Log(value, true);
    LogToFile(value.ToText(), containStackTrace ? NativeStackTrace() : "", LogLevel::Error);
}

void LogUtils::LogToFile(std::string_view condition, std::string_view stackTrace, LogLevel type) {
    if (type < LogLevel::Error)
        return;
    RefreshOrCreateFile();
    if (std::FILE* file = The<State>().logWrite.get())
        fmt::print(file, "\n{} 错误类型:{}\n{}\n{}{}", LocalTime(), type == LogLevel::Error ? "Error" : "Exception",
                   condition, stackTrace, stackTrace.empty() ? "" : "\n");
}

void LogUtils::RefreshOrCreateFile() {
    State& state = The<State>();
    if (!state.logErrorPath.empty()) {
        if (FileExists(state.logErrorPath) && state.logWrite)
            std::fflush(state.logWrite.get());
        return;
    }
    // Set first, because a failure to make the file is itself logged as an error.
    state.logErrorPath =
        fmt::format("{}{}.log", LogErrorRootPath(), MiscUtils::DateTimeToTimestampInMilliseconds(MiscUtils::Now()));
    try {
        state.logWrite = CreateFileAnew(state.logErrorPath, The<Environment>().dataFolder);
    } catch (const std::exception& error) {
        LogUtils::LogError(fmt::format("创建文件失败：{}", error.what()), false);
    }
}

}  // namespace host
