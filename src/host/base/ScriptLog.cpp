#include "host/base/ScriptLog.h"

#include <fmt/chrono.h>

#include "engine/core/Time.h"
#include "host/base/ProjectSetting.h"
#include "host/util/WXPlayerPrefs.h"

namespace host::CLuaFunction {

using namespace std::chrono;

namespace {

system_clock::time_point Now() {
    return engine::The<engine::Time>().wallClock();
}

}  // namespace

bool IsLogging(engine::LogLevel level) {
    return ProjectSetting::instance().debug &&
           (level != engine::LogLevel::Warning || WXPlayerPrefs::GetString("logWarnOpenStatu") == "1");
}

void WriteLog(engine::LogLevel level, std::string_view text) {
    engine::Log(level, fmt::format("{}  时间:{}", text, CurrentDateTimeFormatted()));
}

std::string CurrentDateTimeFormatted() {
    const auto now = floor<milliseconds>(Now());
    const auto second = floor<seconds>(now);
    return fmt::format("{:%Y-%m-%d %H:%M:%S}.{:03}", fmt::localtime(system_clock::to_time_t(second)),
                       (now - second).count());
}

double CurrentTimeStamp(bool isMinseconds) {
    const system_clock::duration elapsed = Now().time_since_epoch();
    return static_cast<double>(isMinseconds ? round<milliseconds>(elapsed).count() : round<seconds>(elapsed).count());
}

}  // namespace host::CLuaFunction
