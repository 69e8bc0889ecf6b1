#pragma once

#include "host/script/LuaHost.h"

namespace host {

/// A script state that stands alone, outside the framework, and reads its scripts from the folders of `LuaConst`.
class LuaManager final : public LuaHost {
public:
    /// Makes and initialises it on first use.
    static LuaManager& GetInstance();
    static bool IsInit();

    void InitLuaPath() {}
    /// A missing function is logged.
    engine::ValueList CallFunction(std::string_view name, const engine::ValueList& arguments = {}) const;

private:
    void Initialization();
};

}  // namespace host
