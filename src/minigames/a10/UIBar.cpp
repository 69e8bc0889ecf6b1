/*
 * Shows progress by setting the position and size of `img_cur` between those of two reference
 * rectangles. Waking and each new value take the same path: find the rectangles that are not set,
 * then interpolate.
 */
#include "minigames/a10/UIBar.h"

namespace minigames {

using namespace engine;

void UIBar::Describe(TypeBuilder<UIBar>& type) {
    type.Base<Component>()
        .Field("img_mini", &UIBar::img_mini)
        .Field("img_full", &UIBar::img_full)
        .Field("img_cur", &UIBar::img_cur)
        .Field("Progress", &UIBar::Progress);
}

void UIBar::OnWake() {
    FindRects();
    ApplyProgress();
}

void UIBar::SetProgress(float progress) {
    Progress = Clamp01(progress);
    FindRects();
    ApplyProgress();
}

void UIBar::FindRects() {
    for (const auto& [rect, name] : {std::pair{&img_mini, "img_mini"}, {&img_full, "img_full"}, {&img_cur, "img_cur"}})
        if (!*rect)
            *rect = Owner().Find(name);
}

void UIBar::ApplyProgress() const {
    // Until all three rectangles are known nothing is drawn, but `Progress` keeps its value.
    if (!img_mini || !img_full || !img_cur)
        return;
    // Clamped again, since the public field can be set without `SetProgress`.
    const float progress = Clamp01(Progress);
    img_cur->SetActive(true);
    img_cur->SetAnchoredPosition(Lerp(img_mini->AnchoredPosition(), img_full->AnchoredPosition(), progress));
    img_cur->SetSizeDelta(Lerp(img_mini->SizeDelta(), img_full->SizeDelta(), progress));
}

}  // namespace minigames
