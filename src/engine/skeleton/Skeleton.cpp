/*
 * Holds the changing pose of one figure over rig data that it shares and does not change.
 * Animations overwrite the local poses of bones and the colours and sprites of slots. Drawing
 * first combines the bones into matrices from parent to child, then adds a transformed quad for
 * each visible slot. The indices it uses without checks were resolved when the data was loaded.
 */
#include "engine/skeleton/Skeleton.h"

#include "engine/ui/VertexList.h"

namespace engine {
namespace {

Mat4 ToMatrix(const BonePose& pose) {
    const float angle = pose.rotation * DegreesToRadians;
    // The picture's x axis after the turn; the y axis is the same vector turned by a further 90
    // degrees. A rotation of 90 with a scale of 2 by 1 gives the columns (0, 2) and (-1, 0).
    const Vec2 along(std::cos(angle), std::sin(angle));
    return {Vec4(along * pose.scale.x, 0, 0), Vec4(Vec2(-along.y, along.x) * pose.scale.y, 0, 0), Vec4(0, 0, 1, 0),
            Vec4(pose.position, 0, 1)};
}

}  // namespace

// The sizes are taken from members initialised earlier, so `_data` and `_bones` must stay declared
// before the members that use them.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data)
    : _data(std::move(data)), _bones(_data->bones.size()), _boneToSkeleton(_bones.size()), _slots(_data->slots.size()) {
    for (const SkeletonData::Slot& slot : _data->slots)
        _setupSlots.push_back({slot.color, _data->FindSprite(slot.sprite.value_or(slot.name))});
    SetToSetupPose();
}

Skeleton::Slot* Skeleton::FindSlot(std::string_view name) {
    const int index = _data->slots.IndexOf(name);
    return index < 0 ? nullptr : &_slots[index];
}

void Skeleton::SetToSetupPose() {
    // Copies the pose part of each bone into vectors that keep their size, which is why pointers
    // from `FindSlot` stay valid.
    std::ranges::copy(_data->bones, _bones.begin());
    std::ranges::copy(_setupSlots, _slots.begin());
}

// Works from the setup pose, not the current one, so a later animation replaces an earlier one
// instead of adding to it. With a setup rotation of 10, a value of 30 gives 40, whatever a lower
// track had set.
void Skeleton::Apply(const SkeletonData::Animation& animation, float time) {
    for (std::size_t i = 0; i < animation.timelines.size(); ++i) {
        using enum Timeline::Property;
        const Timeline& timeline = animation.timelines[i];
        const int target = animation.targets[i];
        const Vec2 value = timeline.ValueAt(time);
        switch (timeline.property) {
            case Position: _bones[target].position = _data->bones[target].position + value; break;
            case X: _bones[target].position.x = _data->bones[target].position.x + value.x; break;
            // Timelines of a single number carry it in `x`, also for the y position.
            case Y: _bones[target].position.y = _data->bones[target].position.y + value.x; break;
            case Rotation: _bones[target].rotation = _data->bones[target].rotation + value.x; break;
            case Scale: _bones[target].scale = _data->bones[target].scale * value; break;
            case Color: _slots[target].color = timeline.ColorAt(time); break;
            case Alpha: _slots[target].color.a = value.x; break;
            case Sprite:
                // Without a key for this time the slot keeps the sprite it has.
                if (const Timeline::Key* key = timeline.KeyAt(time))
                    _slots[target].sprite = _data->FindSprite(key->sprite);
                break;
        }
    }
}

void Skeleton::Draw(VertexList& mesh, Color tint) {
    // One pass is enough because parents come before their children, so the parent's matrix is
    // already up to date.
    for (std::size_t i = 0; i < _bones.size(); ++i) {
        const int parent = _data->bones[i].parentIndex;
        _boneToSkeleton[i] = parent < 0 ? ToMatrix(_bones[i]) : _boneToSkeleton[parent] * ToMatrix(_bones[i]);
    }
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        const auto& [color, sprite] = _slots[i];
        if (!sprite || color.a <= 0)
            continue;
        const SkeletonData::Slot& slot = _data->slots[i];
        // The picture's place on its bone comes from the data, as animations change only a slot's
        // colour and sprite.
        const Mat4 matrix = _boneToSkeleton[slot.boneIndex] * ToMatrix(slot);
        const Vec2 size = sprite->NativeSize();
        // Puts the pivot at the origin: a size of 40 by 20 with the pivot (0.5, 0) spans x from
        // -20 to 20 and y from 0 to 20.
        mesh.AddQuad(Rect::Between(-sprite->pivot * size, (1.0f - sprite->pivot) * size), color * tint,
                     sprite->OuterUv());
        // The last four vertices are those of the quad just added.
        for (Vertex& corner : mesh.Vertices().last(4))
            corner.position = TransformPoint(matrix, corner.position);
    }
}

}  // namespace engine
