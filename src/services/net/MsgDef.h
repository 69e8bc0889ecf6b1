#pragma once

#include <map>
#include <string_view>

#include "engine/scene/TypeInfo.h"

namespace services {

/// The message type of each game-server message id. The game ships neither the table nor any such type.
class MsgDef {
public:
    static MsgDef& Instance();

    /// Reads the lines "id:name" of the built-in resource "ClientMsgDef". Throws for a repeated id or a missing name.
    void Init();
    const engine::TypeInfo* GetMsgType(int id) const;
    static const engine::TypeInfo* GetMsgType(std::string_view name);

    std::map<int, const engine::TypeInfo*> MsgDict;
};

}  // namespace services
