#pragma once

#include "engine/scene/Node.h"

namespace minigames {

/// A progress bar that stretches one picture from the shape of `img_mini` to that of `img_full`.
class UIBar final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UIBar>& type);

    void SetValue(float current, float max) { SetProgress(max > 0 ? current / max : 0); }
    void SetProgress(float progress);
    void ApplyProgress() const;
    /// Takes the children of these names for the rectangles that are not set.
    void FindRects();

    void OnWake() override;

    engine::Ref<engine::Node> img_mini;
    engine::Ref<engine::Node> img_full;
    engine::Ref<engine::Node> img_cur;
    float Progress = 0;
};

}  // namespace minigames
