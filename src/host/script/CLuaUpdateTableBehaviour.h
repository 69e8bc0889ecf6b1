#pragma once

#include "host/script/LuaModuleTable.h"

namespace host {

/// The lightest binding of an object to a script module: it tells the table only of waking and of the first frame.
/// A static module is not required, so it must have been loaded.
class CLuaUpdateTableBehaviour final : public engine::Component, public LuaModuleTable {
public:
    static void Describe(engine::TypeBuilder<CLuaUpdateTableBehaviour>& type);

    /// With the table as its argument, even that of a static module.
    void CallFunc(const std::string& function);

    void OnWake() override;
    void OnStart() override;

private:
    std::string ModuleName() const { return m_strLuaPathFileName.substr(m_strLuaPathFileName.rfind('/') + 1); }
};

}  // namespace host
