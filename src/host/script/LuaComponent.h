#pragma once

#include <map>
#include <optional>
#include <string>

#include "framework/services/Service.h"
#include "host/script/LuaHost.h"

namespace host {

/// The application's one script state, whose modules come from the start-up bundles.
class LuaComponent final : public framework::Service, public LuaHost {
public:
    /// Makes the state. No script runs yet.
    void Initialization();
    /// Starts the script game, and posts `LuaEventArgs::LuaInitUpdate`.
    void RequireLuaGame();
    /// For a name that ends in ".lua". Each script is read from its bundle once.
    std::optional<std::string> GetScriptContent(const std::string& fileName);

    /// True once "LuaGame.Start" has returned.
    bool luaStart = false;

private:
    std::map<std::string, std::string> m_CachedLuaScripts;
};

}  // namespace host
