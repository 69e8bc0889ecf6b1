#pragma once

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Value.h"

/// The common log and clock of the host and the scripts. `CLuaFunction` is one class to the scripts; here it is a
/// namespace, so that each of its concerns can have its own header.
namespace host::CLuaFunction {

/// Whether lines of that level are written: only in debug builds, and warnings only when they are switched on too.
bool IsLogging(engine::LogLevel level);
void WriteLog(engine::LogLevel level, std::string_view text);

/// `Log(value)` writes any value with the time; `Log(format, arguments...)` formats the text first.
template <engine::LogLevel Level>
struct LogWriter {
    void operator()(const engine::Value& value) const {
        if (IsLogging(Level))
            WriteLog(Level, value.ToText());
    }
    template <class First, class... Rest>
    void operator()(fmt::format_string<const First&, const Rest&...> format, const First& first,
                    const Rest&... rest) const {
        if (IsLogging(Level))
            WriteLog(Level, fmt::vformat(format, fmt::make_format_args(first, rest...)));
    }
};

inline constexpr LogWriter<engine::LogLevel::Info> Log;
inline constexpr LogWriter<engine::LogLevel::Warning> LogWarning;
inline constexpr LogWriter<engine::LogLevel::Error> LogError;

/// The local time as "yyyy-MM-dd HH:mm:ss.fff".
std::string CurrentDateTimeFormatted();
/// Whole milliseconds or seconds since 1970 in UTC; halves go to the even neighbour.
double CurrentTimeStamp(bool isMinseconds);

}  // namespace host::CLuaFunction
