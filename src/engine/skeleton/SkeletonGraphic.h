#pragma once

#include <memory>
#include <string>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/ui/Graphic.h"

namespace engine {

/// Animates a skeleton and draws it on a canvas, with the skeleton's origin at the node's pivot.
class SkeletonGraphic final : public Graphic {
public:
    static void Describe(TypeBuilder<SkeletonGraphic>& type);
    SkeletonGraphic() { raycastTarget = false; }

    const std::shared_ptr<SkeletonData>& Data() const { return _data; }
    /// Makes the skeleton anew.
    void SetData(std::shared_ptr<SkeletonData> data);

    /// Makes the skeleton and its state, and sets the starting animation. Waking does it too. Without `overwrite` an
    /// existing skeleton stays.
    void Initialize(bool overwrite = false);
    bool IsValid() const { return _state != nullptr; }
    /// Both are null until the graphic is initialised with data, and hold until `onRebuilt`.
    Skeleton* GetSkeleton() const { return _skeleton.get(); }
    AnimationState* State() const { return _state.get(); }

    const Texture* MainTexture() const override { return _data ? _data->Atlas() : nullptr; }
    void OnWake() override { Initialize(); }
    void OnLateUpdate() override;
    /// `Never` while the animation holds a pose.
    double SecondsToNextUpdate() const override;

    std::string startingAnimation;
    bool startingLoop = true;
    float timeScale = 1;
    bool unscaledTime = false;

    /// Comes in each frame, when the animations have posed the skeleton.
    Event<> onUpdated;
    /// Comes when the skeleton has been made anew.
    Event<> onRebuilt;

protected:
    void OnPopulateMesh(VertexList& mesh) override;

private:
    std::shared_ptr<SkeletonData> _data;
    std::unique_ptr<Skeleton> _skeleton;
    std::shared_ptr<AnimationState> _state;
    bool _rested = false;  ///< whether the last frame left it at rest
};

}  // namespace engine
