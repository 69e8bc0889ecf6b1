#pragma once

#include <memory>
#include <string>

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
