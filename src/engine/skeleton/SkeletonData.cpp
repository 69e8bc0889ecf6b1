/*
 * Reads a rig and prepares it for use by index. Bones, slots, sprites and animations are read as
 * maps from names. Once loaded, the rig takes in what it inherits, then checks the references
 * between entries and turns names into indices. An error in any of these stops the loading, so a
 * skeleton can later follow the indices without checks.
 */
#include "engine/skeleton/SkeletonData.h"

#include "engine/scene/TypeBuilder.h"

namespace engine {
namespace {

// Serves bones and slots alike, since both extend `BonePose`.
template <class T>
void DescribePose(TypeBuilder<T>& type) {
    type.Field("position", &BonePose::position).Field("rotation", &BonePose::rotation).Field("scale", &BonePose::scale);
}

// Lays the rig's own entries over the inherited ones. An entry of the same name replaces the
// inherited one whole, but in its place; others go to the end. Inherited hip and arm with own arm
// and hand give hip, own arm, hand. The list is taken by value, so the base keeps its own.
template <class T>
void Inherit(SkeletonData::ByName<T>& own, SkeletonData::ByName<T> inherited) {
    for (T& entry : own) {
        const int index = inherited.IndexOf(entry.name);
        (index < 0 ? inherited.emplace_back() : inherited[index]) = std::move(entry);
    }
    own = std::move(inherited);
}

}  // namespace

template <class T>
void SkeletonData::ByName<T>::Read(const Value& json, FieldReader& reader) {
    for (const auto& [key, value] : json.AsMap()) {
        const FieldReader::Step step(reader, key);
        ReadField(this->emplace_back(), value, reader);
        // The name comes from the map's key and is not among the described fields.
        this->back().name = key;
    }
}

void SkeletonData::Bone::Describe(TypeBuilder<Bone>& type) {
    DescribePose(type.Field("parent", &Bone::parent));
}

void SkeletonData::Slot::Describe(TypeBuilder<Slot>& type) {
    DescribePose(type.Field("bone", &Slot::bone).Field("sprite", &Slot::sprite).Field("color", &Slot::color));
}

// The value is the sprite itself, with no object around it.
void SkeletonData::NamedSprite::Read(const Value& json, FieldReader& reader) {
    ReadField(sprite, json, reader);
}

void SkeletonData::Describe(TypeBuilder<SkeletonData>& type) {
    type.Field("base", &SkeletonData::_base)
        .Field("bones", &SkeletonData::bones)
        .Field("slots", &SkeletonData::slots)
        .Field("sprites", &SkeletonData::sprites)
        .Field("animations", &SkeletonData::animations);
}

void SkeletonData::OnLoaded() {
    // The base is let go once its entries are copied. Indices that come along with them are worked
    // out again below, since positions may have shifted.
    if (const auto base = std::exchange(_base, nullptr)) {
        Inherit(bones, base->bones);
        Inherit(slots, base->slots);
        Inherit(sprites, base->sprites);
        Inherit(animations, base->animations);
    }
    for (const NamedSprite& each : sprites) {
        if (!each.sprite)
            continue;
        // The first sprite that is present sets the atlas, and the later ones must match it.
        // Entries without a sprite are passed over.
        if (_atlas && each.sprite->texture.get() != _atlas)
            throw Error("the sprite \"{}\" is not in the same atlas as the others", each.name);
        _atlas = each.sprite->texture.get();
    }
    for (int i = 0; i < std::ssize(bones); ++i) {
        Bone& bone = bones[i];
        bone.parentIndex = bones.IndexOf(bone.parent);
        // An index of `i` or more means the bone itself or a later one, so this also rules out
        // cycles. A bone that names no parent is a root and keeps -1.
        if (bone.parentIndex >= i || (bone.parentIndex < 0 && !bone.parent.empty()))
            throw Error("the bone \"{}\" needs its parent \"{}\" before it", bone.name, bone.parent);
    }
    for (Slot& slot : slots) {
        // A slot that names no bone hangs on the bone of its own name.
        slot.boneIndex = bones.IndexOf(slot.bone.empty() ? slot.name : slot.bone);
        if (slot.boneIndex < 0)
            throw Error("the slot \"{}\" has no bone", slot.name);
        if (slot.sprite && !slot.sprite->empty() && sprites.IndexOf(*slot.sprite) < 0)
            throw Error("the slot \"{}\" shows the unknown sprite \"{}\"", slot.name, *slot.sprite);
    }
    // Comes last, because linking looks names up in the finished lists.
    for (Animation& animation : animations)
        Link(animation);
}

void SkeletonData::Link(Animation& animation) const {
    // Inherited animations arrive with targets that belong to the base's lists.
    animation.targets.clear();
    for (const Timeline& timeline : animation.timelines) {
        // Relies on the order of the enum, where `Color` must come after the properties of bones
        // and before the others of slots.
        const bool ofSlot = timeline.property >= Timeline::Property::Color;
        // Adds one target for each timeline, in the same order, since `Skeleton::Apply` reads both
        // lists by one index.
        animation.targets.push_back(ofSlot ? slots.IndexOf(timeline.target) : bones.IndexOf(timeline.target));
        if (animation.targets.back() < 0)
            throw Error("the animation \"{}\" keys the unknown {} \"{}\"", animation.name, ofSlot ? "slot" : "bone",
                        timeline.target);
        for (const Timeline::Key& key : timeline.keys)
            if (!key.sprite.empty() && sprites.IndexOf(key.sprite) < 0)
                throw Error("the animation \"{}\" shows the unknown sprite \"{}\"", animation.name, key.sprite);
    }
}

const SkeletonData::Animation* SkeletonData::FindAnimation(std::string_view animationName) const {
    const int index = animations.IndexOf(animationName);
    // Points into the list, so it holds only as long as the list is not changed.
    return index < 0 ? nullptr : &animations[index];
}

const Sprite* SkeletonData::FindSprite(std::string_view spriteName) const {
    const int index = sprites.IndexOf(spriteName);
    // Also null for an entry that is listed but has no sprite.
    return index < 0 ? nullptr : sprites[index].sprite.get();
}

}  // namespace engine
