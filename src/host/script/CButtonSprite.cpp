/*
 * Tints its object's sprite on press and release and reports the mouse events to a script table.
 * The tint comes first, so a colour that the script sets in its handler stays.
 */
#include "host/script/CButtonSprite.h"

#include "engine/scenery/SpriteRenderer.h"
#include "host/script/CLuaTableBehaviour.h"

namespace host {

using namespace engine;

void CButtonSprite::Describe(TypeBuilder<CButtonSprite>& type) {
    type.Base<Component>()
        .Field("luatable", &CButtonSprite::luatable)
        .Field("normalColor", &CButtonSprite::normalColor)
        .Field("downColor", &CButtonSprite::downColor);
}

void CButtonSprite::OnMouseDown() {
    Tint(downColor);
    Tell("OnMouseDown");
}

void CButtonSprite::OnMouseUp() {
    Tint(normalColor);
    Tell("OnMouseUp");
}

// An object without a SpriteRenderer is left untinted, but the script is still told.
void CButtonSprite::Tint(Color color) {
    if (const Ref<SpriteRenderer> sprite = Owner().Get<SpriteRenderer>())
        sprite->color = color;
}

// Without a luatable the event is dropped, and the button only changes colour.
void CButtonSprite::Tell(std::string_view function) {
    if (luatable)
        luatable->CallFunc(function);
}

}  // namespace host
