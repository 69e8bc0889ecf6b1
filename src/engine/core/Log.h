#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/core.h>

#include "engine/core/Object.h"

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception };

/// A failure with a formatted message.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : runtime_error(message) {}
    template <class First, class... Rest>
    Error(fmt::format_string<const First&, const Rest&...> format, const First& first, const Rest&... rest)
        : runtime_error(fmt::vformat(format, fmt::make_format_args(first, rest...))) {}

    /// Where it happened, when that is known better than by the native stack: a script's traceback.
    std::string trace;
};

/// Writes a line to the engine log, from any thread. `context` is the object that the line is about.
void Log(LogLevel level, std::string_view message, const Object* context = nullptr);
void LogException(const std::exception& error, const Object* context = nullptr);

/// `LogInfo(text)` writes the text as it is; `LogInfo(format, arguments...)` formats it.
template <LogLevel Level>
struct LogWriter {
    void operator()(std::string_view message) const { Log(Level, message); }
    template <class First, class... Rest>
    void operator()(fmt::format_string<const First&, const Rest&...> format, const First& first,
                    const Rest&... rest) const {
        Log(Level, fmt::vformat(format, fmt::make_format_args(first, rest...)));
    }
};

inline constexpr LogWriter<LogLevel::Info> LogInfo;
inline constexpr LogWriter<LogLevel::Warning> LogWarning;
inline constexpr LogWriter<LogLevel::Error> LogError;

/// Runs a callback; an exception is logged with `context` and ends that callback alone. False when one did.
template <class F>
bool Guarded(const Object* context, F&& callback) {
    try {
        std::forward<F>(callback)();
        return true;
    } catch (const std::exception& error) {
        LogException(error, context);
        return false;
    }
}

/// Runs a callback when the scope is left, which in a routine includes being stopped.
template <class F>
class ScopeExit {
public:
    explicit ScopeExit(F callback) : _callback(std::move(callback)) {}
    ~ScopeExit() { Guarded(nullptr, _callback); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    F _callback;
};

}  // namespace engine
