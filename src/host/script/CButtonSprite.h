#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace host {

class CLuaTableBehaviour;

/// Makes a sprite in the world act as a button: it is tinted while pressed, and tells a script table.
class CButtonSprite final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<CButtonSprite>& type);

    /// The pointer's messages to the object's collider.
    void OnMouseDown();
    void OnMouseUp();
    void OnMouseDrag() { Tell("OnMouseDrag"); }

    engine::Ref<CLuaTableBehaviour> luatable;
    engine::Color normalColor;
    engine::Color downColor;

private:
    void Tint(engine::Color color);
    void Tell(std::string_view function);
};

}  // namespace host
