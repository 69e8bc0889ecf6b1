/*
 * Checks the class table at the end of docs/scripts.md against the classes that a running script
 * state has registered. Each class becomes one row, and the rows follow the document's own text up
 * to the table head. The same string is the expectation and, when UPDATE_DOCS is set, the new
 * content of the file.
 */
#include <cstdlib>

#include "binding/ClassRegistry.h"
#include "engine/core/Files.h"
#include "engine/core/Strings.h"
#include "host/base/GameEntry.h"
#include "host/script/LuaComponent.h"
#include "play/Game.h"
#include "support/ChildProcess.h"

namespace {

using namespace binding;
using namespace engine;
using ScriptApi = support::Game;

std::string Row(LuaState& lua, const ClassRegistry::Class& bound) {
    std::vector<std::string> members;
    // Numeric constants are read from the live table through a script; the other members come from
    // the registry's overloads.
    const Value classTable =
        ToData(lua.DoString(fmt::format("local constants = {{}} for k, v in pairs({}) do if type(v) == 'number' then "
                                        "constants[k] = v end end return constants",
                                        bound.name))[0]);
    for (const auto& [name, number] : classTable.AsMap())
        members.push_back(name);
    for (const auto& [member, overloads] : bound.overloads) {
        const auto& [kind, name] = member;
        // A getter with a setter of the same name becomes one entry with "=", such as `.x=`.
        // Setters themselves fall to the default case, so a property that can only be set gets no
        // entry.
        const auto property = [&, &name = name](MemberKind setter) {
            return bound.overloads.contains({setter, name}) ? name + "=" : name;
        };
        switch (kind) {
            case MemberKind::Function: members.push_back(name + "()"); break;
            case MemberKind::StaticGetter: members.push_back(property(MemberKind::StaticSetter)); break;
            case MemberKind::Method: members.push_back(":" + name + "()"); break;
            case MemberKind::Getter: members.push_back("." + property(MemberKind::Setter)); break;
            default: break;
        }
    }
    return fmt::format("| `{}`{} | {} |\n", bound.name, bound.base ? fmt::format(" (a `{}`)", bound.base->name) : "",
                       Join(members, " "));
}

TEST_F(ScriptApi, TheDocumentListsWhatTheScriptsSee) {
    PlayBare();
    const auto lua = host::GameEntry::Lua()->GetLuaState();
    const std::string path = support::SourceFile("docs/scripts.md");
    const std::string document = ReadFile(path);
    const std::string_view head = "| class | members |\n| --- | --- |\n";
    // Whatever follows the head is built anew, so prose below the table would not survive an
    // update.
    std::string expected = std::string(Split(document, head).front()).append(head);
    for (const ClassRegistry::Class& bound : lua->Classes().All())
        expected += Row(*lua, bound);

    if (std::getenv("UPDATE_DOCS"))
        ReplaceFile(path, expected);
    else
        EXPECT_TRUE(document == expected) << "Run this test with UPDATE_DOCS=1";
}

}  // namespace
