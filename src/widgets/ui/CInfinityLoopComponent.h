#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {
class GridLayout;
class ScrollView;
class SizeFitter;
}  // namespace engine

namespace widgets {

/// Makes one line of grid cells an endless strip: the child that leaves at one end comes back at the other as the next
/// item. It stands on the content, two levels below a scroll view whose pivot is its upper left corner. A grid with a
/// fixed column count scrolls vertically, any other horizontally.
class CInfinityLoopComponent : public engine::Component {
public:
    /// Takes a child's sibling index and the item that it shows now.
    using DragMoveEvent = engine::Event<int, int>;
    /// Takes every child's item.
    using AutoMoveToEvent = engine::Event<const std::vector<std::uint32_t>&>;

    static void Describe(engine::TypeBuilder<CInfinityLoopComponent>& type);

    void SetAmount(int count);
    void AutoMoveTo(int index);
    /// Back to the layout of the start.
    void Clear();
    void UpdateChildrenCallback(int siblingIndex, int item) { onDragMove(siblingIndex, item); }

    engine::Ref<engine::Node> GetMostUpTransForm() const { return Outermost({0, 1}); }
    engine::Ref<engine::Node> GetMostDownTransForm() const { return Outermost({0, -1}); }
    engine::Ref<engine::Node> GetMostLeftTransForm() const { return Outermost({-1, 0}); }
    engine::Ref<engine::Node> GetMostRightTransForm() const { return Outermost({1, 0}); }

    void OnStart() override { InitChildren(); }

    DragMoveEvent onDragMove;
    AutoMoveToEvent onAutoMoveTo;

private:
    void InitChildren();
    void UpdateChildren();
    void Advance(engine::Node& child);
    void GoBack(engine::Node& child);
    void ShowChildren(int count);

    int Count() const { return static_cast<int>(mChildren.size()); }
    int Axis() const;
    /// From one item to the next.
    engine::Vec2 Step() const;
    engine::Ref<engine::Node> Outermost(engine::Vec2 direction) const;
    /// How far a point of the content lies beyond a point of the scroll view, in the direction of the later items.
    float Lead(engine::Vec2 inContent, engine::Vec2 inScrollView) const;

    int m_nMinAmount = 0;
    int m_nAmount = 100;
    int m_nRealIndex = -1;  ///< the item at the far end
    bool m_bHasInit = false;
    engine::Ref<engine::GridLayout> mGridLayoutGroup;
    engine::Ref<engine::SizeFitter> mContentSizeFitter;
    engine::Ref<engine::ScrollView> mScrollRect;
    engine::Vec2 mScrollContentSize;
    engine::Vec2 mScrollContentPos;
    engine::Vec2 mStartPosition;
    std::vector<engine::Ref<engine::Node>> mChildren;
    std::unordered_map<engine::ObjectId, engine::Vec2> mChildsAnchoredPosition;
    std::unordered_map<engine::ObjectId, int> mChildsSiblingIndex;
    std::vector<std::uint32_t> m_arrRealIndex;
};

}  // namespace widgets
