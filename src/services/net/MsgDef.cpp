/*
 * Loads a table that maps message ids to registered types and answers lookups in it. `Init` has to
 * run before a lookup by id, and without the table resource the map stays empty.
 */
#include "services/net/MsgDef.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Strings.h"
#include "engine/scene/TypeRegistry.h"

namespace services {

using namespace engine;

MsgDef& MsgDef::Instance() {
    return The<MsgDef>();
}

void MsgDef::Init() {
    MsgDict.clear();
    const auto table = The<Assets>().Find<TextAsset>("ClientMsgDef");
    if (!table)
        return;
    for (const std::string_view line : Split(table->bytes, "\n")) {
        if (line.empty())
            continue;
        const std::vector<std::string_view> parts = Split(line, ":");
        const std::optional<int> id = ParseNumber<int>(Trim(parts[0]));
        // A line whose id is no number ends the reading, but the entries before it stay.
        if (!id)
            return LogError("parse id failed 0");
        if (parts.size() < 2)
            throw Error("The message {} has no name", *id);
        // The line `7:Login` stores id 7 with the type found as `Ptm.Login`. Removing `\r` keeps
        // Windows line ends out of the name.
        if (!MsgDict.emplace(*id, GetMsgType(ReplaceAll(parts[1], "\r", ""))).second)
            throw Error("The message id {} is repeated", *id);
    }
}

const TypeInfo* MsgDef::GetMsgType(int id) const {
    const auto found = MsgDict.find(id);
    return found == MsgDict.end() ? nullptr : found->second;
}

const TypeInfo* MsgDef::GetMsgType(std::string_view name) {
    return The<TypeRegistry>().Find(fmt::format("Ptm.{}", name));
}

}  // namespace services
