#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Log.h"

namespace engine {

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string message;
    std::string stackTrace;  ///< of errors and exceptions only
    std::string context;     ///< the label of the object concerned, if any
};

/// The calls that have led here, a line each.
std::string NativeStackTrace();

/// Where the engine log goes: to the standard output, and to listeners on the main thread.
class Logger {
public:
    void Write(const LogEntry& entry);

    /// What a listener logs is printed, but not handed to the listeners again.
    Event<const LogEntry&> onEntry;
    bool printing = true;

private:
    bool _notifying = false;
};

}  // namespace engine
