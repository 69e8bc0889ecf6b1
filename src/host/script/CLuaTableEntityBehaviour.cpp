/*
 * Picks the table function for a contact and calls it, provided that m_IsTrigger is set.
 */
#include "host/script/CLuaTableEntityBehaviour.h"

namespace host {

using namespace engine;

void CLuaTableEntityBehaviour::Describe(TypeBuilder<CLuaTableEntityBehaviour>& type) {
    type.Base<CLuaTableBehaviour>().Field("m_IsTrigger", &CLuaTableEntityBehaviour::m_IsTrigger);
}

void CLuaTableEntityBehaviour::Forward(std::string_view function, const Value& data) {
    if (m_IsTrigger)
        CallFunc(function, data);
}

void CLuaTableEntityBehaviour::OnContact(const Contact& contact) {
    // The stage must count 0 to 2 in the array's order: a flat overlap at stage 2 gives 6 + 3 + 2
    // = 11, "OnTriggerExit2D".
    Forward(ContactFunctions[(contact.trigger ? 6 : 0) + (contact.flat ? 3 : 0) + static_cast<int>(contact.stage)],
            contact.trigger ? Value(contact.collision.collider) : Value::Box(contact.collision));
}

}  // namespace host
