#include "engine/core/Log.h"

#include <array>
#include <cstdio>

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/core/Threads.h"

namespace engine {
namespace {

void Print(const LogEntry& entry) {
    constexpr std::array Prefixes{"", "warning: ", "error: ", "exception: "};
    std::string line = Prefixes[static_cast<int>(entry.level)] + entry.message;
    if (!entry.context.empty())
        line += " [" + entry.context + "]";
    line += '\n';
    if (entry.level == LogLevel::Exception)
        line += entry.stackTrace;
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

void Submit(LogEntry entry) {
    if (entry.level >= LogLevel::Error && entry.stackTrace.empty())
        entry.stackTrace = NativeStackTrace();
    if (!Engine::IsRunning())
        Print(entry);
    else if (Engine::OnMainThread())
        The<Logger>().Write(entry);
    else
        PostToMainThread([entry = std::move(entry)] { The<Logger>().Write(entry); });
}

}  // namespace

std::string NativeStackTrace() {
    std::array<void*, 32> frames{};
    const int count = backtrace(frames.data(), frames.size());
    std::string trace;
    for (int i = 1; i < count; ++i) {
        Dl_info symbol{};
        if (!dladdr(frames[i], &symbol) || !symbol.dli_sname)
            continue;
        char* readable = abi::__cxa_demangle(symbol.dli_sname, nullptr, nullptr, nullptr);
        trace += fmt::format("  at {:.160}\n", readable ? readable : symbol.dli_sname);
        std::free(readable);
    }
    return trace;
}

void Log(LogLevel level, std::string_view message, const Object* context) {
    Submit({level, std::string(message), {}, context ? context->Label() : ""});
}

void LogException(const std::exception& error, const Object* context) {
    const auto* own = dynamic_cast<const Error*>(&error);
    Submit({LogLevel::Exception, error.what(), own ? own->trace : "", context ? context->Label() : ""});
}

void Logger::Write(const LogEntry& entry) {
    if (printing)
        Print(entry);
    if (std::exchange(_notifying, true))
        return;
    onEntry(entry);
    _notifying = false;
}

}  // namespace engine
