/*
 * Small text components that replace character sequences in their node's text, either at every
 * update or whenever its vertices become dirty.
 */
#include "widgets/ui/TextHelpers.h"

#include "engine/core/Strings.h"
#include "host/base/AppConst.h"
#include "host/base/ProjectSetting.h"

namespace widgets {

using namespace engine;

namespace {

void ReplaceIn(Ref<Text> text, std::string_view from, std::string_view to) {
    // Sets the text only when there is something to replace. This also ends the chain when the new
    // text makes the vertices dirty and the listener of `TextNonBreakingSpace` runs again.
    if (text && Contains(text->GetText(), from))
        text->SetText(ReplaceAll(text->GetText(), from, to));
}

}  // namespace

void CTextLineFeed::OnUpdate() {
    ReplaceIn(Owner().Get<Text>(), "\\n", "\n");
}

void TextNonBreakingSpace::OnWake() {
    const Ref<Text> text = Owner().Get<Text>();
    if (!text)
        return;
    const auto replace = [text] { ReplaceIn(text, " ", no_breaking_space); };
    text->onVerticesDirty.Add(this, replace);
    replace();
}

void CustomText::OnStart() {
    // No build mode asks for anything here, but the settings are brought into being.
    if (!host::AppConst::IsEngineEditor())
        host::ProjectSetting::instance();
}

}  // namespace widgets
