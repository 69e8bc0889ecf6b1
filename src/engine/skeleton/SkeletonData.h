#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/render/Sprite.h"

namespace engine {

/// A bone's place relative to its parent, or a picture's relative to its bone.
struct BonePose {
    Vec2 position;
    float rotation = 0;
    Vec2 scale{1};
};

/// A rig with its pictures and animations. docs/content.md gives the notation.
class SkeletonData final : public Asset {
public:
    struct Bone : BonePose {
        static void Describe(TypeBuilder<Bone>& type);

        std::string name;
        std::string parent;
        int parentIndex = -1;
    };

    struct Slot : BonePose {
        static void Describe(TypeBuilder<Slot>& type);

        std::string name;
        std::string bone;
        /// The name of the sprite shown at rest. When it is left out, the one named like the slot, if there is one.
        std::optional<std::string> sprite;
        Color color;
        int boneIndex = -1;
    };

    struct NamedSprite {
        void Read(const Value& json, FieldReader& reader);

        std::string name;
        std::shared_ptr<Sprite> sprite;
    };

    struct Animation : AnimationClip {
        std::vector<int> targets;  ///< for each timeline, the index of its bone or slot
    };

    /// A list that is written as a map from its entries' names.
    template <class T>
    struct ByName : std::vector<T> {
        void Read(const Value& json, FieldReader& reader);
        /// -1 when there is none.
        int IndexOf(std::string_view name) const {
            const auto found = std::ranges::find(*this, name, &T::name);
            return found == this->end() ? -1 : static_cast<int>(found - this->begin());
        }
    };

    static void Describe(TypeBuilder<SkeletonData>& type);
    void OnLoaded() override;

    /// Both are null when there is none of that name.
    const Animation* FindAnimation(std::string_view animationName) const;
    const Sprite* FindSprite(std::string_view spriteName) const;
    /// The atlas that all the sprites share.
    const Texture* Atlas() const { return _atlas; }

    ByName<Bone> bones;  ///< parents before their children
    ByName<Slot> slots;  ///< from back to front
    ByName<NamedSprite> sprites;
    ByName<Animation> animations;

private:
    void Link(Animation& animation) const;

    /// Another skeleton, whose entries this one takes where it has none of the same name.
    std::shared_ptr<SkeletonData> _base;
    const Texture* _atlas = nullptr;
};

}  // namespace engine
