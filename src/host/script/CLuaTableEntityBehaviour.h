#pragma once

#include "engine/physics/Collider.h"
#include "host/script/CLuaTableBehaviour.h"

namespace host {

/// A Lua-table behaviour that also hands its object's collisions and overlaps to the table.
class CLuaTableEntityBehaviour final : public CLuaTableBehaviour, public engine::ContactHandler {
public:
    /// The table's functions: for collisions and then overlaps, for three dimensions and then two, by stage.
    static constexpr std::array ContactFunctions{
        "OnCollisionEnter",  "OnCollisionStay",   "OnCollisionExit", "OnCollisionEnter2D",
        "OnCollisionStay2D", "OnCollisionExit2D", "OnTriggerEnter",  "OnTriggerStay",
        "OnTriggerExit",     "OnTriggerEnter2D",  "OnTriggerStay2D", "OnTriggerExit2D",
    };

    static void Describe(engine::TypeBuilder<CLuaTableEntityBehaviour>& type);

    /// `data` is the collision's record, or for an overlap the other collider.
    void Forward(std::string_view function, const engine::Value& data);
    void OnContact(const engine::Contact& contact) override;

    /// Nothing is forwarded without it.
    bool m_IsTrigger = false;
};

}  // namespace host
