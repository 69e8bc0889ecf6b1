#pragma once

#include "engine/physics/Collider.h"

namespace host {

class CLuaTableBehaviour;

/// Makes a sprite in the world act as a button: it is tinted while pressed, and tells a script table.
class CButtonSprite final : public engine::Component, public engine::MouseHandler {
public:
    static void Describe(engine::TypeBuilder<CButtonSprite>& type);

    void OnMouseDown() override;
    void OnMouseUp() override;
    void OnMouseDrag() override { Tell("OnMouseDrag"); }

    engine::Ref<CLuaTableBehaviour> luatable;
    engine::Color normalColor;
    engine::Color downColor;

private:
    void Tint(engine::Color color);
    void Tell(std::string_view function);
};

}  // namespace host
