#pragma once

#include <memory>
#include <string>

#include <fmt/core.h>

#include "framework/services/Service.h"

namespace framework {

enum class Severity { Debug, Info, Warning, Error, Fatal };

/// Decides where the framework's own log goes.
class LogHelper : public engine::Shared {
public:
    virtual void Log(Severity level, const std::string& message) = 0;
};

/// Writes to the framework's log, which is silent without a helper.
void WriteLog(Severity level, const std::string& message);

/// `WriteInfo(text)` writes the text to the framework's log as it is; `WriteInfo(format, arguments...)` formats it.
template <Severity Level>
struct LogWriter {
    void operator()(const std::string& message) const { WriteLog(Level, message); }
    template <class First, class... Rest>
    void operator()(fmt::format_string<const First&, const Rest&...> format, const First& first,
                    const Rest&... rest) const {
        WriteLog(Level, fmt::vformat(format, fmt::make_format_args(first, rest...)));
    }
};

inline constexpr LogWriter<Severity::Info> WriteInfo;
inline constexpr LogWriter<Severity::Warning> WriteWarning;
inline constexpr LogWriter<Severity::Error> WriteError;
/// Notes a step of loading in the framework's log.
void TraceLoading(std::string_view step, std::string_view subject, std::string_view details = {});
/// The part after "Package", or all when there is none.
std::string_view ShortAddress(std::string_view address);

/// The settings of the framework as a whole, and its restart.
class Core final : public Service {
public:
    static void Describe(engine::TypeBuilder<Core>& type);

    /// Whether scripts and assets come straight from the project, which needs the editor and its resource mode.
    static bool ReadsFromProject();
    /// Shuts every service down and loads the start scene again, when the next frame begins.
    void Restart();

    void OnWake() override;

    bool editorResourceMode = false;
    std::string startScene;

private:
    friend void WriteLog(Severity level, const std::string& message);

    std::string _logHelperType;
    std::unique_ptr<LogHelper> _logHelper;
};

}  // namespace framework
