/*
 * Makes the widgets usable from Lua by registering classes, with their bases and members, under
 * the names that scripts use. Bind is the entry point and runs the two local helpers before it
 * adds the input functions. Members that fit as they are get bound by pointer; lambdas stand in
 * where an argument may be absent or an event has to be converted.
 */
#include "binding/Class.h"
#include "widgets/Module.h"
#include "widgets/ui/ExtendImage.h"
#include "widgets/ui/HollowOutMask.h"
#include "widgets/ui/InputExtension.h"
#include "widgets/ui/RichText.h"
#include "widgets/ui/TextHelpers.h"
#include "widgets/ui/UILineRenderer.h"

namespace widgets {

using namespace binding;
using namespace engine;

namespace {

void BindTexts(LuaState& lua) {
    Class<RichText>(lua, "RichText")
        .Base<Text>()
        .Function<&RichText::ReplaceSpace>("ReplaceSpace")
        .Method<&RichText::SetVerticesDirty>("SetVerticesDirty")
        .Method<&RichText::OnPointerClick>("OnPointerClick")
        .Method<&RichText::OnPointerDown>("OnPointerDown")
        .Method<&RichText::OnPointerUp>("OnPointerUp")
        .Field<&RichText::spritePathFormat>("spritePathFormat")
        .Property(
            "onHrefClick",
            [](RichText& self) { return ScriptEvent::For(self.onHrefClick(), Value(Ref<Object>(self))); },
            [](RichText& self, const std::shared_ptr<ScriptEvent>& event) {
                // Assigning nil puts a fresh event in place of the old one, so the listeners that
                // were on it are gone; it does not leave the property untouched.
                self.onHrefClick() = event ? event->As<RichText::HrefClickEvent>() : RichText::HrefClickEvent();
            });

    // Adds no members of its own, so to a script it is a Text under another type name.
    Class<CustomText>(lua, "CustomText").Base<Text>();
}

void BindGraphics(LuaState& lua) {
    Class<UILineRenderer>(lua, "UILineRenderer")
        .Base<Graphic>()
        .Method("DrawLine",
                [](UILineRenderer& self, const std::optional<std::vector<Vec2>>& points) {
                    // Without a list the call does nothing and the line stays as it was; an empty
                    // list does reach DrawLine.
                    if (points)
                        self.DrawLine(*points);
                })
        .Method<&UILineRenderer::SetLineColor>("SetLineColor")
        .Method<&UILineRenderer::SetWidth>("SetWidth")
        .Method<&UILineRenderer::ResetSelf>("ResetSelf");

    Class<ExtendUI::ExtendImage>(lua, "ExtendUI.ExtendImage")
        .Base<Image>()
        .Field<&ExtendUI::ExtendImage::m_SlicedClipMode>("m_SlicedClipMode");

    Class<HollowOutMask>(lua, "HollowOutMask")
        .Base<Graphic>()
        .Method<&HollowOutMask::SetTarget>("SetTarget")
        .Method<&HollowOutMask::ClearTargetList>("ClearTargetList");
}

}  // namespace

void Bind(LuaState& lua) {
    BindTexts(lua);
    BindGraphics(lua);
    // No C++ type stands behind this name, only functions. Two of them are registered twice: a
    // function's address does not carry its default arguments, so the short call needs a lambda
    // beside the full signature.
    Class<>(lua, "InputExtension")
        .Function<&InputExtension::Raycast>("Raycast")
        .Function("IsRaycastUI", [](const Touch& touch) { return InputExtension::IsRaycastUI(touch); })
        .Function<&InputExtension::IsRaycastUI>("IsRaycastUI")
        .Function("IsMouseRaycastUI", [] { return InputExtension::IsMouseRaycastUI(); })
        .Function<&InputExtension::IsMouseRaycastUI>("IsMouseRaycastUI");
}

}  // namespace widgets
