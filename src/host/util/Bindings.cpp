/*
 * Publishes the host's logging, clock and file functions to Lua, under the names that scripts
 * call. `BindUtil` is the way in; it registers the functions in two steps, both under the one name
 * `CLuaFunction`, and adds the `FileStream` type, whose objects scripts get from
 * `CreateFileStream`.
 */
#include "binding/Class.h"
#include "host/Module.h"
#include "host/base/ScriptLog.h"
#include "host/util/FileOperations.h"

namespace host {
namespace {

using namespace binding;
using namespace CLuaFunction;
using engine::LogLevel;

/// What `CLuaFunction.New()` makes.
struct Toolbox {};

// The optional lets a script log nil, which is passed on as a null value. The level is a template
// argument, so that each level yields a plain function that can be bound.
template <LogLevel Level>
void LogAnything(std::optional<engine::Value> value) {
    LogWriter<Level>()(value.value_or(nullptr));
}

void BindLogAndClock(LuaState& lua) {
    Class<Toolbox>(lua, "CLuaFunction")
        .Constructor<>()
        .Function<&LogAnything<LogLevel::Info>>("Log")
        .Function<&LogAnything<LogLevel::Warning>>("LogWarning")
        .Function<&LogAnything<LogLevel::Error>>("LogError")
        .Function<&CurrentDateTimeFormatted>("CurrentDateTimeFormatted")
        .Function<&CurrentTimeStamp>("CurrentTimeStamp");
}

// The quoted names are what the scripts depend on; renaming a C++ function leaves them as they
// are.
void BindFiles(LuaState& lua) {
    Class<>(lua, "CLuaFunction")
        .Function<&UnpackUpdateFile>("UnpackUpdateFile")
        .Function<&InstallAPK>("InstallAPK")
        .Function<&CreateDirectory>("CreateDirectory")
        .Function<&CreatFolder>("CreatFolder")
        .Function<&DirectoryExists>("DirectoryExists")
        .Function<&FileExists>("FileExists")
        .Function<&DeleteFile>("DeleteFile")
        .Function<&GetDirectoryName>("GetDirectoryName")
        .Function<&GetAllFiles>("GetAllFiles")
        .Function<&FileReadAllText>("FileReadAllText")
        .Function<&ReadByteFile>("ReadByteFile")
        .Function<&WriteAllText>("WriteAllText")
        .Function<&WriteAllBytes>("WriteAllBytes")
        .Function<&WriteBytesByFileStream>("WriteBytesByFileStream")
        .Function<&WriteByteFile>("WriteByteFile")
        .Function<&WriteBundle>("WriteBundle")
        .Function<&ChangeFileName>("ChangeFileName")
        .Function<&CopyFiles>("CopyFiles")
        .Function<&CreateFileStream>("CreateFileStream")
        .Function("ClearFolder", [](const std::string& path, std::optional<std::string> exception) {
            // A bound function loses its default arguments, so the optional stands in for the one
            // in the header: without a second argument no entry is spared.
            ClearFolder(path, exception.value_or(""));
        });

    // No constructor is bound here. `Length` has a getter alone and so is read-only, while
    // `Position` can also be set.
    Class<FileStream>(lua, "FileStream")
        .Method<&FileStream::Read>("Read")
        .Method<&FileStream::Write>("Write")
        .Method<&FileStream::Close>("Close")
        .Property<&FileStream::Length>("Length")
        .Property<&FileStream::Position, &FileStream::SetPosition>("Position");
}

}  // namespace

void detail::BindUtil(LuaState& lua) {
    BindLogAndClock(lua);
    BindFiles(lua);
}

}  // namespace host
