#pragma once

#include <memory>

#include "engine/tween/Tween.h"
#include "engine/ui/ScrollView.h"
#include "widgets/ui/CellRecycler.h"

namespace engine {
class Sprite;
}

namespace widgets {

using OnDragBegin = std::function<void()>;
using OnDrag = std::function<void()>;
using OnDragEnd = std::function<void()>;

/// A carousel: a scroll view with recycled cells that glides by whole items after a drag. Until `Init` it is a plain
/// scroll view.
class ScrollRectExtend : public engine::ScrollView, public CellRecycler {
public:
    using AutoMoveEndEvent = engine::Event<>;

    static void Describe(engine::TypeBuilder<ScrollRectExtend>& type);

    /// `m_CellItem` counts before the given template. A later call replaces the callback; every call puts the spacing
    /// and the paddings back to their defaults.
    void Init(engine::Ref<engine::Node> cell, CellCallback fill);
    void SetDragBeginCallBack(OnDragBegin callback) { m_OnDragBegin = std::move(callback); }
    void SetDragCallBack(widgets::OnDrag callback) { m_OnDrag = std::move(callback); }
    void SetDragEndCallBack(OnDragEnd callback) { m_OnDragEnd = std::move(callback); }

    /// Shows a cell for each element.
    virtual const std::vector<CellInfo>& ShowList(const std::vector<int>& data);
    virtual void ScrollRectListener(engine::Vec2) { RefreshCells(Change::Scrolled); }
    engine::Ref<engine::Node> GetPoolsObj() override { return poolsObj.Take(*m_CellItem, *m_ContentObj); }
    void CheckAnchor(engine::Node& node) const { FitAnchors(node, vertical ? 1 : 0); }

    void MoveToTarget();
    /// Glides by `count` items; to the left, it shows earlier ones.
    void MoveToTargetByBtnClick(bool left, int count);
    void SetRectPosByChooseIndex(int index);
    void MoveComplete() { m_isMoveComplete = true; }

    /// The length of a step, and the viewport's width.
    int effectLength() const { return _effectLength; }
    int minMoveLength() const { return _minMoveLength; }

    void OnBeginDrag(const engine::PointerEvent& event) override;
    void OnDrag(const engine::PointerEvent& event) override;
    void OnEndDrag(const engine::PointerEvent& event) override;

    static constexpr float DefaultPadding = 106;
    static constexpr float DefaultSpacing = -30;

    bool m_bAutoMove = true;
    float m_moveTime = 0.1f;  ///< seconds a step
    float m_paddingLeft = DefaultPadding;
    float m_paddingRight = DefaultPadding;
    int m_Row = 1;
    float m_Spacing = DefaultSpacing;
    std::shared_ptr<engine::Sprite> m_SelectIcon;
    std::shared_ptr<engine::Sprite> m_NormalIcon;
    engine::Ref<engine::Node> m_ObjNavigation;
    engine::Ref<engine::Node> m_CellItem;
    AutoMoveEndEvent onAutoMoveEnd;  ///< never raised
    int Frame_Move_Speed = 30;
    int mItemDisplayCount = 3;
    bool m_hasDrag = false;
    bool m_IsDrag = false;

protected:
    ListView View() const override;

private:
    /// A move that interrupts a glide counts from where the glide began.
    void BeginMove();
    void AimAtWholeSteps();

    OnDragBegin m_OnDragBegin;
    widgets::OnDrag m_OnDrag;
    OnDragEnd m_OnDragEnd;
    engine::Ref<engine::Node> m_ContentObj;
    int _effectLength = 0;
    int _minMoveLength = 0;
    bool m_isMoveComplete = true;
    engine::Vec2 mBeginDragPos;
    engine::Vec2 mTargetPos;
    engine::Tween mTweener;
    float m_itemWidth = 0;
    float m_itemHeight = 0;
    float m_PlaneWidth = 0;
    float m_PlaneHeight = 0;
};

}  // namespace widgets
