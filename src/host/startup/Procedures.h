#pragma once

#include <string>
#include <vector>

#include "framework/services/Procedures.h"
#include "host/base/LuaEventArgs.h"

namespace host {

struct CustomVersion;

/// The base of the start-up procedures. Their callbacks only set flags; they move on in their next update.
class ProcedureBase : public framework::Procedure {
public:
    /// No procedure has an answer to this.
    virtual bool UseNativeDialog() const { throw engine::Error("not implemented"); }
    /// Stops all sounds, hides all entities and unloads the framework's scenes.
    void UnloadSceneClear();

    void OnLeave(bool) override { eventHelper.Destroy(); }

protected:
    /// Whether the resources need no update: they come from the project, or this is a web build.
    static bool SkipsUpdate();

    EventHelper eventHelper;
};

/// Loads the first script bundles and starts the scripts.
class ProcedureLaunch final : public ProcedureBase {
public:
    void OnEnter() override;
    void OnUpdate(float, float) override;

private:
    static void InitResourceComplete(bool success);
    static void UpdateProgress(float progress);

    bool m_bLuaUpdateInitComplete = false;
};

/// Asks the scripts for the version record, and brings the version list up to date.
class ProcedureCheckVersion final : public ProcedureBase {
public:
    void InitResourceComplete() { m_LatestVersionComplete = true; }

    void OnEnter() override;
    void OnUpdate(float, float) override;

private:
    void Check(const CustomVersion* version);

    bool m_LatestVersionComplete = false;
    std::vector<std::string> m_PreloadResourceGroups;
};

/// Loads the remaining script bundles, and hands the game over to the scripts.
class ProcedureEnterGame final : public ProcedureBase {
public:
    void OnEnter() override;
    /// It has no updates: the scripts drive the game from here on.
    double SecondsToNextUpdate() const override { return engine::Never; }
};

class ProcedureExecLuaScripts final : public ProcedureBase {
public:
    void OnUpdate(float, float) override { Machine().ChangeTo<ProcedureCheckVersion>(); }
};

class ProcedureLoadLuaScripts final : public ProcedureBase {
public:
    struct LuaScriptInfo {
        std::string AssetPathPrefix;
        std::string FileName;
    };
};

}  // namespace host
