/*
 * Finds the text of a script by name, either in the project's folders or through the getter that
 * the loader was built with. ReadFile chooses between them on each call by asking
 * Core::ReadsFromProject.
 */
#include "host/script/CustomLuaLoader.h"

#include "engine/core/Files.h"
#include "engine/core/Strings.h"
#include "framework/services/Core.h"

namespace host {
namespace {

using namespace engine;

// Both "Foo" and "Foo.lua" become "Foo.lua", so callers may use either form.
std::string WithExtension(const std::string& fileName) {
    return fileName.ends_with(".lua") ? fileName : fileName + ".lua";
}

}  // namespace

std::string LuaConst::luaDir() {
    return The<Environment>().contentFolder + "/Script/Lua";
}

std::string LuaConst::runtimeLuaDir() {
    return The<Environment>().contentFolder + "/Script/Tolua";
}

std::string LuaConst::luaResDir() {
    return fmt::format("{0}/{1}/Lua", The<Environment>().PersistentFolder(), osDir);
}

std::optional<std::string> ReadScriptFromFolders(const std::string& fileName) {
    // The first folder that has the file wins, so a script in luaDir hides one of the same name in
    // the later folders.
    for (const std::string& folder : {LuaConst::luaDir(), LuaConst::runtimeLuaDir(), LuaConst::luaResDir()})
        if (std::optional<std::string> script = TryReadFile(folder + "/" + WithExtension(fileName)))
            return script;
    return std::nullopt;
}

std::optional<std::string> CustomLuaLoader::ReadFile(const std::string& fileName) const {
    if (framework::Core::ReadsFromProject())
        return ReadScriptFromFolders(fileName);
    const std::string name = WithExtension(fileName);
    std::optional<std::string> script = m_GetScript(name);
    // A missing name that contains "emmy_core" is returned as an empty optional; others throw.
    if (!script && !Contains(name, "emmy_core"))
        throw Error("File '{0}' not loaded.", name);
    return script;
}

}  // namespace host
