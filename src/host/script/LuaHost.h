#pragma once

#include <memory>
#include <string>
#include <vector>

#include "binding/LuaState.h"
#include "engine/scene/Component.h"

namespace binding {
class Looper;
}

namespace host {

/// The `Bind` of every module that the scripts reach, in order. The application fills it.
struct ScriptSurface {
    std::vector<void (*)(binding::LuaState&)> modules;
};

/// Owns a script state, and is the way in for native code. Every operation throws when there is no state, and passes
/// a script error on to its caller.
class LuaHost {
public:
    bool HasState() const { return m_LuaState != nullptr; }
    std::shared_ptr<binding::LuaState> GetLuaState() const;

    /// Calls a global function by its dotted name and answers all its results. A missing one is skipped.
    engine::ValueList CallFunction(std::string_view name, const engine::ValueList& arguments = {}) const;
    void DoFile(const std::string& fileName) const { GetLuaState()->DoFile(fileName); }
    void LuaRequire(std::string_view module) const { GetLuaState()->Require(module); }
    /// A missing table is logged.
    binding::LuaTable GetLuaTable(std::string_view path) const;
    void LuaGC() const { GetLuaState()->CollectGarbage(); }
    void Close();

protected:
    /// Makes the state, with the libraries and the script surface. Script routines run on `routineHost`.
    void Open(binding::LuaState::Reader reader, engine::Component& routineHost);
    /// Runs the binding's own scripts, and has a looper on `node` step the state from then on.
    void Run(engine::Node& node);

private:
    std::shared_ptr<binding::LuaState> m_LuaState;
    engine::Ref<binding::Looper> m_LuaLooper;
};

}  // namespace host
