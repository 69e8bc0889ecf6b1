#pragma once

#include <memory>
#include <vector>

#include "engine/skeleton/SkeletonData.h"

namespace engine {

class VertexList;

/// One figure's current pose.
class Skeleton {
public:
    struct Slot {
        Color color;
        const Sprite* sprite = nullptr;
    };

    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& Data() const { return *_data; }
    /// Null when there is none. The slot lives as long as the skeleton.
    Slot* FindSlot(std::string_view name);

    void SetToSetupPose();
    /// Poses what the animation keys. Positions and rotations add to the setup pose, and scales multiply it.
    void Apply(const SkeletonData::Animation& animation, float time);
    /// Adds a quad for each slot that shows.
    void Draw(VertexList& mesh, Color tint);

private:
    std::shared_ptr<const SkeletonData> _data;
    std::vector<BonePose> _bones;
    std::vector<Mat4> _boneToSkeleton;
    std::vector<Slot> _slots;
    std::vector<Slot> _setupSlots;
};

}  // namespace engine
