#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "binding/LuaValue.h"

namespace binding {

class ClassRegistry;

/// One LuaJIT state with the standard libraries. Dropping the last pointer closes it, but not before the script that
/// is running has returned. Script errors are thrown as `engine::Error`, with the traceback.
class LuaState final : public engine::Shared, public std::enable_shared_from_this<LuaState> {
public:
    /// The source of a script by its name, or nothing when there is none. An exception becomes a script error.
    using Reader = std::function<std::optional<std::string>(const std::string& name)>;

    static std::shared_ptr<LuaState> Create();
    ~LuaState() override;

    /// Modules come from here alone. `require` hands it the module's name with every "." turned into "/".
    void SetReader(Reader reader) { _reader = std::move(reader); }
    /// Makes "cjson" and "cjson.safe" available to `require`.
    void OpenJson();

    engine::ValueList DoString(std::string_view code, const std::string& chunkName = "chunk");
    engine::ValueList DoFile(const std::string& name);
    engine::Value Require(std::string_view module);
    /// The global at a dotted path such as "LuaGame.Start"; null when the path leads nowhere.
    engine::Value Global(std::string_view path);
    void CollectGarbage();

    /// The rest is for the binding itself.
    static LuaState& Of(lua_State* L);
    lua_State* Raw() const { return _raw; }
    ClassRegistry& Classes() { return *_classes; }
    void PushPrelude(lua_State* L, const char* function) const;
    engine::Value CallPrelude(const char* function, const engine::ValueList& arguments);

private:
    friend class ScriptCall;

    LuaState();
    static int SearchModule(lua_State* L);

    lua_State* _raw;
    std::unique_ptr<ClassRegistry> _classes;
    Reader _reader;
    int _prelude = 0;
    int _traceback = 0;
    int _depth = 0;
};

/// One protected call: push the function and its arguments onto `L`, `Run`, read the results. The stack is put back,
/// and the state stays open, until this ends.
class ScriptCall {
public:
    ScriptCall(std::shared_ptr<LuaState> state, int argumentCount);
    ~ScriptCall();
    ScriptCall(const ScriptCall&) = delete;
    ScriptCall& operator=(const ScriptCall&) = delete;

    void Run();
    int FirstResult() const { return _top + 2; }
    engine::ValueList Results() const;

    lua_State* const L;

private:
    std::shared_ptr<LuaState> _state;
    int _top;
};

}  // namespace binding
