/*
 * Connects an entity to a script table: waking loads the table, and showing, hiding, attaching and
 * detaching are passed on with their user data. The base class handles such a step first, so the
 * script sees its result.
 */
#include "host/script/LuaEntityLogic.h"

namespace host {

using namespace engine;

void LuaEntityLogic::Describe(TypeBuilder<LuaEntityLogic>& type) {
    DescribeModule(type.Base<Component>().Field("DebugInfo", &LuaEntityLogic::DebugInfo));
}

void LuaEntityLogic::OnWake() {
    if (!LoadTable())
        return;
    InjectValues();
    CallFunc("Awake", &Owner());
}

void LuaEntityLogic::OnShow(const Value& userData) {
    EntityLogic::OnShow(userData);
    CallFunc("OnShow", userData);
}

void LuaEntityLogic::OnHide(bool shuttingDown, const Value& userData) {
    EntityLogic::OnHide(shuttingDown, userData);
    // The script isn't told of shuttingDown; it gets the user data alone.
    CallFunc("OnHide", userData);
}

void LuaEntityLogic::OnAttachTo(framework::Entity& parent, const Value& userData) {
    EntityLogic::OnAttachTo(parent, userData);
    CallFunc("OnAttachTo", userData);
}

void LuaEntityLogic::OnDetachFrom(framework::Entity& parent, const Value& userData) {
    EntityLogic::OnDetachFrom(parent, userData);
    CallFunc("OnDetachFrom", userData);
}

void LuaEntityLogic::OnContact(const Contact& contact) {
    const Ref<Collider> collider = contact.collision.collider;
    // Lets through only the start of a three-dimensional overlap whose collider still exists.
    if (contact.stage != Contact::Stage::Enter || !contact.trigger || contact.flat || !collider)
        return;
    // The search goes up through the parents, so a collider on a child object still leads to its
    // entity. Overlaps with anything else are ignored.
    if (const Ref<LuaEntityLogic> other = collider->Owner().GetInParents<LuaEntityLogic>())
        CallFunc("OnTriggerEnter", other);
}

}  // namespace host
