/*
 * Owns a LuaJIT state and carries calls from native code into it. The constructor prepares the
 * registry, the Lua prelude, the class tables, module loading and print. After that, running code,
 * requiring modules and reading globals go through ScriptCall, which puts a traceback handler
 * below the function, runs it protected, turns a failure into an engine::Error and restores the
 * stack. These calls need the state to be owned by a shared pointer, as Create arranges.
 */
#include "binding/LuaState.h"

#include "binding/Class.h"
#include "engine/core/Strings.h"

extern "C" {
int luaopen_cjson(lua_State* L);
int luaopen_cjson_safe(lua_State* L);
}

namespace binding {

using engine::Error;
using engine::Value;
using engine::ValueList;

namespace {

/// Far below what the native stack can take, and far above what scripts need.
constexpr int MaxCallDepth = 150;
// This has to match the text that luaL_traceback puts between message and frames, because Run
// splits the error there.
constexpr std::string_view TracebackMark = "\nstack traceback:\n";

// Its address alone serves as a registry key that no other code can hit by chance; the value is
// not used.
char stateKey;

// Member lookup is written in Lua so that the JIT compiles it into the caller.
constexpr std::string_view Prelude = R"lua(
local error, getmetatable, loadstring, rawset, require, tostring, type, globals =
    error, getmetatable, loadstring, rawset, require, tostring, type, _G
local ffi = require("ffi")
local P = {require = require, collect = collectgarbage}

function P.get(t, key) return t[key] end
function P.set(t, key, value) t[key] = value end
function P.append(list, value) list[#list + 1] = value end

function P.global(path)
    local value = globals
    for name in path:gmatch("[^.]+") do
        if type(value) ~= "table" then return nil end
        value = value[name]
    end
    return value
end

function P.publish(path, value)
    local holder = globals
    for name in path:gmatch("([^.]+)%.") do
        if holder[name] == nil then rawset(holder, name, {}) end
        holder = holder[name]
    end
    rawset(holder, path:match("[^.]+$"), value)
end

function P.instanceAccess(name, methods, getters, setters)
    return function(self, key)
        local method = methods[key]
        if method then return method end
        local get = getters[key]
        if get then return get(self) end
    end, function(self, key, value)
        local set = setters[key]
        if not set then error(name .. "." .. tostring(key) .. " cannot be set", 2) end
        return set(self, value)
    end
end

-- The compiler calls `read` in the caller's loop. It takes only objects, which have a metatable, and the getter itself
-- says why a value is not one that it reads.
function P.plainGetter(address, isFlag, get)
    local read, out = ffi.cast("int (*)(void *, double *)", address), ffi.new("double[1]")
    if isFlag then
        return function(self)
            if type(self) == "userdata" and getmetatable(self) ~= nil and read(self, out) == 0 then
                return out[0] ~= 0
            end
            return get(self)
        end
    end
    return function(self)
        if type(self) == "userdata" and getmetatable(self) ~= nil and read(self, out) == 0 then return out[0] end
        return get(self)
    end
end

function P.staticAccess(name, getters, setters)
    return function(_, key)
        local get = getters[key]
        if get then return get() end
    end, function(class, key, value)
        local set = setters[key]
        if set then return set(value) end
        if getters[key] then error(name .. "." .. key .. " cannot be set", 2) end
        rawset(class, key, value)
    end
end

function P.integer(literal) return loadstring("return " .. literal)() end

return P
)lua";

// An error value that is neither a string nor a number is turned into text by its __tostring, or
// else named by its type, so error({}) reads "an error of type table". Level 1 leaves this handler
// out of the trace.
int AddTraceback(lua_State* L) {
    if (!lua_isstring(L, 1) && !(luaL_callmeta(L, 1, "__tostring") && lua_isstring(L, -1)))
        lua_pushfstring(L, "an error of type %s", luaL_typename(L, 1));
    luaL_traceback(L, L, lua_tostring(L, -1), 1);
    return 1;
}

// Leaves the compiled function on the stack without running it. The "@" makes Lua report the name
// as a file name in messages and traces.
void LoadChunk(lua_State* L, std::string_view code, const std::string& name) {
    if (luaL_loadbuffer(L, code.data(), code.size(), ("@" + name).c_str()) != 0)
        throw Error(lua_tostring(L, -1));
}

}  // namespace

std::shared_ptr<LuaState> LuaState::Create() {
    // The constructor is private, so std::make_shared could not reach it.
    return std::shared_ptr<LuaState>(new LuaState());
}

LuaState::LuaState() : _raw(luaL_newstate()) {
    lua_State* L = _raw;
    luaL_openlibs(L);
    // The pointer and the prelude must be in place before the ClassRegistry is made, since its
    // constructor already declares a class and uses both through Of and PushPrelude.
    lua_pushlightuserdata(L, &stateKey);
    lua_pushlightuserdata(L, this);
    lua_rawset(L, LUA_REGISTRYINDEX);

    lua_pushcfunction(L, AddTraceback);
    _traceback = luaL_ref(L, LUA_REGISTRYINDEX);
    LoadChunk(L, Prelude, "binding");
    // ScriptCall cannot be used in this constructor, because shared_from_this does not work until
    // a shared pointer owns the object.
    lua_call(L, 0, 1);
    _prelude = luaL_ref(L, LUA_REGISTRYINDEX);

    _classes = std::make_unique<ClassRegistry>(L);
    BindEvents(*this);

    // Of the standard searchers only the first, for package.preload, stays.
    LoadChunk(L, "package.loaders = {package.loaders[1], ...}", "binding");
    // Passed as the chunk's "...", this becomes the second loader, asked after package.preload.
    lua_pushcfunction(L, SearchModule);
    lua_call(L, 1, 0);

    // Counting with select keeps nil arguments, so print(1, nil) logs both. The locals keep print
    // working when a script replaces the globals.
    LoadChunk(L, R"lua(
        local log, select, tostring, concat = ..., select, tostring, table.concat
        function print(...)
            local texts = {...}
            for i = 1, select("#", ...) do texts[i] = tostring(texts[i]) end
            log(concat(texts, "\t"))
        end)lua",
              "binding");
    Push(L, std::function<void(std::string_view)>(engine::LogInfo));
    lua_call(L, 1, 0);
}

LuaState::~LuaState() {
    // Closing runs the remaining finalizers while the class registry still exists, since members
    // are destroyed after this body.
    lua_close(_raw);
}

// Coroutines share the registry of their state, so this works from each of them. The state must be
// one that a LuaState made.
LuaState& LuaState::Of(lua_State* L) {
    lua_pushlightuserdata(L, &stateKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    auto* state = static_cast<LuaState*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return *state;
}

int LuaState::SearchModule(lua_State* L) {
    try {
        const std::string name = engine::ReplaceAll(Get<std::string_view>(L, 1), ".", "/");
        const Reader& reader = Of(L)._reader;
        // A returned function is the module's loader, while a returned string is added by require
        // to its message that the module was not found. Having no reader counts as having no
        // script.
        if (const std::optional<std::string> code = reader ? reader(name) : std::nullopt)
            LoadChunk(L, *code, name);
        else
            lua_pushfstring(L, "\n\tno script '%s'", name.c_str());
        return 1;
    } catch (const std::exception& error) {
        lua_pushstring(L, error.what());
    }
    // Raised after the catch block, so that the exception and the strings are destroyed before Lua
    // unwinds the stack.
    return lua_error(L);
}

void LuaState::OpenJson() {
    // The chunk calls both openers inside the protected call and stores their results in
    // package.loaded, where require looks before it asks a loader.
    ScriptCall call(shared_from_this(), 2);
    LoadChunk(call.L, R"(local plain, safe = ...
        package.loaded["cjson"], package.loaded["cjson.safe"] = plain(), safe())",
              "binding");
    lua_pushcfunction(call.L, luaopen_cjson);
    lua_pushcfunction(call.L, luaopen_cjson_safe);
    call.Run();
}

ValueList LuaState::DoString(std::string_view code, const std::string& chunkName) {
    // The call object comes first, because it records the stack height and places the handler
    // under the chunk. Results are copied out before its destructor clears them.
    ScriptCall call(shared_from_this(), 0);
    LoadChunk(call.L, code, chunkName);
    call.Run();
    return call.Results();
}

ValueList LuaState::DoFile(const std::string& name) {
    const std::optional<std::string> code = _reader ? _reader(name) : std::nullopt;
    if (!code)
        throw Error("cannot open {}: there is no such script", name);
    return DoString(*code, name);
}

Value LuaState::Require(std::string_view module) {
    return CallPrelude("require", {module});
}

Value LuaState::Global(std::string_view path) {
    return CallPrelude("global", {path});
}

void LuaState::CollectGarbage() {
    CallPrelude("collect", {});
}

void LuaState::PushPrelude(lua_State* L, const char* function) const {
    lua_rawgeti(L, LUA_REGISTRYINDEX, _prelude);
    lua_getfield(L, -1, function);
    // Drops the prelude table from under the function, leaving one new value on the stack.
    lua_remove(L, -2);
}

Value LuaState::CallPrelude(const char* function, const ValueList& arguments) {
    ScriptCall call(shared_from_this(), static_cast<int>(arguments.size()));
    PushPrelude(call.L, function);
    for (const Value& argument : arguments)
        Push(call.L, argument);
    call.Run();
    return Get<Value>(call.L, call.FirstResult());
}

ScriptCall::ScriptCall(std::shared_ptr<LuaState> state, int argumentCount)
    : L(state->_raw), _state(std::move(state)), _top(lua_gettop(L)) {
    // Throwing before the increment keeps the depth balanced, as no destructor runs for an object
    // whose constructor failed. With 150 calls open, the next one is refused.
    if (_state->_depth >= MaxCallDepth || !lua_checkstack(L, argumentCount + LUA_MINSTACK))
        throw Error("stack overflow between the scripts and native code");
    ++_state->_depth;
    lua_rawgeti(L, LUA_REGISTRYINDEX, _state->_traceback);
}

ScriptCall::~ScriptCall() {
    // The owning pointer is released after this body, so the stack and the depth are restored
    // before the state can close.
    lua_settop(L, _top);
    --_state->_depth;
}

void ScriptCall::Run() {
    // With _top at 5, the handler is at 6, the function at 7 and two arguments at 8 and 9, so 9 -
    // 7 gives the count 2. The results then start at 7, where the function was.
    if (lua_pcall(L, lua_gettop(L) - FirstResult(), LUA_MULTRET, _top + 1) == 0) {
        lua_checkstack(L, LUA_MINSTACK);
        return;
    }
    const std::string text = Get<Value>(L, -1).ToText();
    // The last mark is the one the handler added, so a message that itself quotes a trace stays
    // whole. Without a mark the full text becomes the message and the trace is left unset.
    const std::size_t mark = text.rfind(TracebackMark);
    Error error(text.substr(0, mark));
    if (mark != std::string::npos)
        error.trace = text.substr(mark + 1) + "\n";
    throw Error(error);
}

// Meaningful after Run, because until then these slots hold the function and its arguments. A call
// without results gives an empty list.
ValueList ScriptCall::Results() const {
    ValueList results;
    for (int index = FirstResult(); index <= lua_gettop(L); ++index)
        results.push_back(Get<Value>(L, index));
    return results;
}

}  // namespace binding
