#pragma once

#include "engine/physics/Collider.h"
#include "framework/services/Entities.h"
#include "host/script/LuaModuleTable.h"

namespace host {

/// Binds an entity of the framework to a script module: each step of its life goes to the function of that name in
/// its table. It posts no events.
class LuaEntityLogic final : public framework::EntityLogic, public LuaModuleTable, public engine::ContactHandler {
public:
    static void Describe(engine::TypeBuilder<LuaEntityLogic>& type);

    void CallFunc(std::string_view function, const std::optional<engine::Value>& parameter = {}) const {
        CallTable(function, parameter);
    }

    void OnWake() override;
    void OnStart() override { CallFunc("Start"); }
    void OnInit(const engine::Value&) override { CallFunc("OnInit", this); }
    void OnRecycle() override { CallFunc("OnRecycle", this); }
    void OnShow(const engine::Value& userData) override;
    void OnHide(bool shuttingDown, const engine::Value& userData) override;
    void OnAttached(framework::Entity&, const engine::Value& userData) override { CallFunc("OnAttached", userData); }
    void OnDetached(framework::Entity&, const engine::Value& userData) override { CallFunc("OnDetached", userData); }
    void OnAttachTo(framework::Entity& parent, const engine::Value& userData) override;
    void OnDetachFrom(framework::Entity& parent, const engine::Value& userData) override;
    void OnEntityUpdate(float, float) override { CallFunc("OnUpdate"); }
    /// Tells the table when an overlap with another entity of this kind begins.
    void OnContact(const engine::Contact& contact) override;

    /// For the scripts' own use.
    std::string DebugInfo;
};

}  // namespace host
