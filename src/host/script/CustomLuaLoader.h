#pragma once

#include <functional>
#include <optional>
#include <string>

namespace host {

/// Where scripts lie outside the bundles, and the debugger's switches. The device searches none of these folders.
struct LuaConst {
    static std::string luaDir();
    static std::string runtimeLuaDir();
    static std::string luaResDir();
    static std::string zbsDir() { return luaResDir() + "/mobdebug/"; }

    static constexpr const char* osDir = "Android";
    static constexpr bool openLuaSocket = false;
    static constexpr bool openLuaDebugger = false;
};

/// The reader that looks through the folders of `LuaConst`.
std::optional<std::string> ReadScriptFromFolders(const std::string& fileName);

/// The reader of the game's script state.
class CustomLuaLoader {
public:
    /// Takes a name that ends in ".lua".
    using GetScript = std::function<std::optional<std::string>(const std::string& fileName)>;

    explicit CustomLuaLoader(GetScript getScript) : m_GetScript(std::move(getScript)) {}

    /// Throws when there is no such script, except for the debugger's optional module.
    std::optional<std::string> ReadFile(const std::string& fileName) const;

private:
    GetScript m_GetScript;
};

}  // namespace host
