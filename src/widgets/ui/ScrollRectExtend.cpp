/*
 * Lays out recycled cells along one axis and, when a drag or button press ends, slides the content
 * to a target position with a tween. Init must run first: it takes the cell and viewport sizes
 * that layout and movement depend on, and ShowList throws without it. ShowList then sizes the
 * content and places the cells, and later scrolling refreshes them through the onValueChanged
 * listener. Drags and button moves share one start position and one target, which MoveToTarget
 * turns into tweens.
 */
#include "widgets/ui/ScrollRectExtend.h"

#include "engine/render/Sprite.h"

namespace widgets {

using namespace engine;

namespace {

constexpr float HorizontalContentHeight = 320;

}  // namespace

void ScrollRectExtend::Describe(TypeBuilder<ScrollRectExtend>& type) {
    type.Base<ScrollView>()
        .Field("m_bAutoMove", &ScrollRectExtend::m_bAutoMove)
        .Field("m_moveTime", &ScrollRectExtend::m_moveTime)
        .Field("m_paddingLeft", &ScrollRectExtend::m_paddingLeft)
        .Field("m_paddingRight", &ScrollRectExtend::m_paddingRight)
        .Field("m_Row", &ScrollRectExtend::m_Row)
        .Field("m_Spacing", &ScrollRectExtend::m_Spacing)
        .Field("m_SelectIcon", &ScrollRectExtend::m_SelectIcon)
        .Field("m_NormalIcon", &ScrollRectExtend::m_NormalIcon)
        .Field("m_ObjNavigation", &ScrollRectExtend::m_ObjNavigation)
        .Field("m_CellItem", &ScrollRectExtend::m_CellItem)
        .Field("onAutoMoveEnd", &ScrollRectExtend::onAutoMoveEnd)
        .Field("Frame_Move_Speed", &ScrollRectExtend::Frame_Move_Speed)
        .Field("mItemDisplayCount", &ScrollRectExtend::mItemDisplayCount)
        .Field("m_IsClearList", &ScrollRectExtend::m_IsClearList);
}

// Resetting spacing and paddings and swapping the callback happen before the early return, so
// repeated calls still do them. The template, the measured sizes and the listener stay as the
// first call left them.
void ScrollRectExtend::Init(Ref<Node> cell, CellCallback fill) {
    m_Spacing = DefaultSpacing;
    m_paddingLeft = m_paddingRight = DefaultPadding;
    m_FuncCallBackFunc = std::move(fill);
    if (m_isInited)
        return;

    if (!m_CellItem)
        m_CellItem = cell;
    m_itemWidth = m_CellItem->Size().x;
    m_itemHeight = m_CellItem->Size().y;
    m_PlaneWidth = Owner().Size().x;
    m_PlaneHeight = Owner().Size().y;
    m_ContentObj = content;
    m_ContentObj->SetPivot({0, 1});
    DropListeners(*this);
    onValueChanged.Add<&ScrollRectExtend::ScrollRectListener>(this);
    _minMoveLength = ToInt(m_PlaneWidth);
    // Fixed here: a 200 wide cell with spacing -30 gives a step of 170. Changing m_Spacing later
    // alters the layout but not this step.
    _effectLength = ToInt(m_itemWidth + m_Spacing);
    m_isInited = true;
}

ListView ScrollRectExtend::View() const {
    if (!m_ContentObj)
        throw Error("{} is used before Init", Label());
    const int axis = vertical ? 1 : 0;
    return {.axis = axis,
            .perLine = std::max(m_Row, 1),
            .cellSize = {m_itemWidth, m_itemHeight},
            .spacing = m_Spacing,
            .offset = m_ContentObj->AnchoredPosition()[axis],
            .length = std::trunc(vertical ? m_PlaneHeight : m_PlaneWidth),
            .seesTouchingCells = true};
}

const std::vector<CellInfo>& ScrollRectExtend::ShowList(const std::vector<int>& data) {
    const ListView view = View();
    const int count = static_cast<int>(data.size());
    const float lines = view.Pitch() * static_cast<float>(view.LinesFor(count));
    // The horizontal length takes off one spacing for the last line, which has no neighbour after
    // it. Five lines at a pitch of 170 with the default paddings and spacing give 106 + 850 + 106
    // + 30 = 1092.
    if (vertical)
        SetLength(*m_ContentObj, 1, std::max(lines, m_PlaneHeight));
    else
        m_ContentObj->SetSize(
            {std::max(m_paddingLeft + lines + m_paddingRight - m_Spacing, m_PlaneWidth), HorizontalContentHeight});
    // An equal count keeps the scroll position, so refreshing data in place does not jump.
    if (count != m_MaxCount)
        SetOffset(*m_ContentObj, view.axis, 0);

    for (int i = ResizeCells(count); i < count; ++i)
        m_CellInfos[i].pos = view.PlaceOf(i, vertical ? 0 : m_paddingLeft);
    RefreshCells(Change::Replaced);
    return m_CellInfos;
}

void ScrollRectExtend::BeginMove() {
    // The flag stays false until a glide's tween completes, so an interrupted glide keeps its old
    // start.
    if (m_isMoveComplete && content)
        mBeginDragPos = content->AnchoredPosition();
    Tween::KillAll(*this);
}

void ScrollRectExtend::OnBeginDrag(const PointerEvent& event) {
    ScrollView::OnBeginDrag(event);
    // The local copy keeps the function alive if the callback replaces itself through the setter.
    if (const OnDragBegin callback = m_OnDragBegin)
        callback();
    m_hasDrag = m_IsDrag = true;
    BeginMove();
}

void ScrollRectExtend::OnDrag(const PointerEvent& event) {
    ScrollView::OnDrag(event);
    // Qualified because the method OnDrag hides the alias of the same name.
    if (const widgets::OnDrag callback = m_OnDrag)
        callback();
}

void ScrollRectExtend::OnEndDrag(const PointerEvent& event) {
    ScrollView::OnEndDrag(event);
    m_IsDrag = false;
    if (m_bAutoMove) {
        if (_minMoveLength <= 0)
            return;
        AimAtWholeSteps();
    }
    if (const OnDragEnd callback = m_OnDragEnd)
        callback();
    MoveToTarget();
}

void ScrollRectExtend::AimAtWholeSteps() {
    const auto step = static_cast<float>(_effectLength);
    const Vec2 moved = m_ContentObj->AnchoredPosition() - mBeginDragPos;
    // Rounds to the nearest step, with halves going to the even one. At a step of 170, a drag of
    // -250 is -1.47 steps and lands on -170, while -255 is -1.5 and lands on -340. A zero step
    // falls back to the start.
    const Vec2 reached = mBeginDragPos + (step > 0 ? glm::roundEven(moved / step) * step : Vec2());
    mTargetPos = {horizontal ? reached.x : mBeginDragPos.x, vertical ? reached.y : 0};
    if (horizontal && moved.x == 0)
        mBeginDragPos.y = 0;
}

void ScrollRectExtend::MoveToTarget() {
    if (!m_ContentObj)
        return;
    Tween::KillAll(*this);
    StopMovement();
    for (const int axis : {0, 1}) {
        if (axis == 0 ? !horizontal : !vertical)
            continue;
        // The target is an anchored position but the tween drives the local one, so only the
        // difference is carried over. Time grows with distance: 85 units at a step of 170 and 0.1
        // seconds a step take 0.05 seconds.
        const float way = mTargetPos[axis] - m_ContentObj->AnchoredPosition()[axis];
        const float seconds = _effectLength > 0 ? m_moveTime * std::abs(way) / static_cast<float>(_effectLength) : 0;
        m_isMoveComplete = false;
        mTweener = Tween::MoveLocalAxis(*m_ContentObj, axis, m_ContentObj->LocalPosition()[axis] + way, seconds);
        mTweener.SetEase(Ease::InQuad).SetTarget(*this).OnComplete([this] { MoveComplete(); });
    }
}

void ScrollRectExtend::MoveToTargetByBtnClick(bool left, int count) {
    BeginMove();
    const float way = static_cast<float>(count) * static_cast<float>(_effectLength);
    mTargetPos = mBeginDragPos + Vec2(left ? way : -way, 0);
    MoveToTarget();
}

void ScrollRectExtend::SetRectPosByChooseIndex(int index) {
    // With three items displayed, middle is 2: indices up to 2 leave the offset at zero, and index
    // 5 shifts it by -3 steps.
    const int middle = mItemDisplayCount / 2 + 1;
    const float steps = std::min(static_cast<float>(middle) - static_cast<float>(index), 0.0f);
    SetOffset(*content, 0, steps * static_cast<float>(_effectLength));
}

}  // namespace widgets
