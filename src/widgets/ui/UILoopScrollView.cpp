/*
 * Lays out a scrollable list and keeps its cells in step with the scrolling. `Init` comes first:
 * it prepares the template cell, the content and the scroll listener. `ShowList` then sizes the
 * content, stores a position for each entry and refreshes the cells, which every scroll event does
 * again. `View` gathers the current geometry for these steps. A snap tween may move the content
 * after a drag, and whatever else takes over the position kills it first.
 */
#include "widgets/ui/UILoopScrollView.h"

#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "host/util/UIUtils.h"

namespace widgets {

using namespace engine;

namespace {

/// With less to scroll than this, no arrow is shown.
constexpr float LeastOverflow = 10;

}  // namespace

void UILoopScrollView::Describe(TypeBuilder<UILoopScrollView>& type) {
    type.Base<Component>()
        .Field("m_PointingFirstArrow", &UILoopScrollView::m_PointingFirstArrow)
        .Field("m_PointingEndArrow", &UILoopScrollView::m_PointingEndArrow)
        .Field("m_Direction", &UILoopScrollView::m_Direction)
        .Field("m_IsShowArrow", &UILoopScrollView::m_IsShowArrow)
        .Field("m_endDragItemToTop", &UILoopScrollView::m_endDragItemToTop)
        .Field("m_Row", &UILoopScrollView::m_Row)
        .Field("m_RowSpacing", &UILoopScrollView::m_RowSpacing)
        .Field("m_ColSpacing", &UILoopScrollView::m_ColSpacing)
        .Field("m_CellGameObject", &UILoopScrollView::m_CellGameObject)
        .Field("btnList", &UILoopScrollView::btnList)
        .Field("m_IsClearList", &UILoopScrollView::m_IsClearList);
}

void UILoopScrollView::Init(CellCallback fill, CellCallback onClick) {
    // This part runs at every call, so a repeated `Init` swaps the callbacks, drops the listener
    // and drag callbacks and returns to cells of one size. The set-up below happens once.
    isdifferentSizes = false;
    m_FuncCallBackFunc = std::move(fill);
    m_FuncOnClickCallBack = std::move(onClick);
    m_FuncOnListenerCallBack = m_FuncOnBeginDragCallBack = nullptr;
    if (m_isInited)
        return;

    m_ScrollRect = Owner().Get<ScrollView>();
    m_Content = m_ScrollRect->content;
    if (!m_CellGameObject)
        m_CellGameObject = m_Content->Child(0);
    Node& cell = *m_CellGameObject;
    // The template gets its click handler and the `onMade` call just like a cell made later,
    // before it is handed to the pool.
    Adopt(cell);
    SetPoolsObj(cell);
    // With the pivot at the top left, positions refer to that corner.
    cell.SetPivot({0, 1});
    FitAnchors(cell, Axis());
    cell.SetAnchoredPosition({});
    m_CellObjectWidth = cell.Size().x;
    m_CellObjectHeight = cell.Size().y;

    // Has to precede `UpdateArrows`, which compares the content with the viewport size stored
    // here.
    UpdateSize();
    m_ContentWidth = m_Content->Size().x;
    m_ContentHeight = m_Content->Size().y;
    m_Content->SetPivot({0, 1});
    FitAnchors(*m_Content, Axis());

    DropListeners(*m_ScrollRect);
    m_ScrollRect->onValueChanged.Add(this, [this](Vec2 position) {
        ScrollRectListener(position);
        UpdateArrows();
    });
    UpdateArrows();
    // Set last, so a set-up that throws is done again by the next `Init`.
    m_isInited = true;
}

void UILoopScrollView::Init(CellCallback fill, CellCallback onClick, NodeCallback onMade) {
    // Stored before the other `Init` runs, because that one already adopts the template cell. A
    // null callback keeps the earlier one.
    if (onMade)
        m_FuncInCellCallBack = std::move(onMade);
    Init(std::move(fill), std::move(onClick));
}

void UILoopScrollView::DisposeAll() {
    CellRecycler::DisposeAll();
    m_FuncOnClickCallBack = nullptr;
}

void UILoopScrollView::ShowList(int count, std::vector<Vec2> sizes) {
    itemsSize = std::move(sizes);
    // Stays set until the next `Init`, so a later `ShowList(count)` still uses these sizes.
    isdifferentSizes = true;
    ShowList(count);
}

void UILoopScrollView::ShowList(int count) {
    count = std::max(count, 0);
    tempMaskClickCallBack = false;
    const ListView view = View();
    SizeContent(view, count);
    // A list of the same length keeps its scroll position; any other goes back to the start. The
    // snap has to end first, or it would move the content away again.
    if (count != m_MaxCount) {
        _snap.Kill();
        SetOffset(*m_Content, view.axis, 0);
    }

    ResizeCells(count);
    m_originalPos.resize(count);
    // Sums up where each cell starts, beginning with one spacing. With a spacing of 10 and own
    // lengths of 100 and 50, the cells start at 10 and 120.
    float start = view.spacing;
    for (int i = 0; i < count; ++i) {
        Vec3 place = view.PlaceOf(i);
        if (isdifferentSizes)
            place[view.axis] = start * view.Forward();
        start += view.LengthOf(i) + view.spacing;
        m_originalPos[i] = m_CellInfos[i].pos = place;
    }
    RefreshCells(Change::Replaced);
    UpdateArrows();
}

void UILoopScrollView::SizeContent(const ListView& view, int count) {
    // A reference, so the measured length is stored for `UpdateArrows`. Only the node of a list
    // with equal cells is stretched to fill the viewport; the stored length is not.
    float& length = ContentLength();
    if (isdifferentSizes) {
        length = 0;
        for (int i = 0; i < count; ++i)
            length += view.LengthOf(i) + view.spacing;
    } else {
        length = view.spacing * static_cast<float>(view.LinesFor(count - 1)) +
                 view.cellSize[view.axis] * static_cast<float>(view.LinesFor(count));
    }
    SetLength(*m_Content, view.axis, isdifferentSizes ? length : std::max(length, view.length));
}

void UILoopScrollView::ToItem(int index) {
    if (index < 0 || index >= std::ssize(m_CellInfos))
        return;
    // A running snap or leftover momentum would carry the content off the chosen cell.
    _snap.Kill();
    m_ScrollRect->StopMovement();
    // The opposite of a cell's position brings it to the leading edge: a cell at -300 needs an
    // offset of 300.
    SetOffset(*m_Content, Axis(), -m_CellInfos[index].pos[Axis()]);
    ScrollRectListener(m_ScrollRect->NormalizedPosition());
}

void UILoopScrollView::UpdateSize() {
    m_PlaneWidth = Owner().Size().x;
    m_PlaneHeight = Owner().Size().y;
}

ListView UILoopScrollView::View() const {
    if (!m_Content)
        throw Error("{} is used before Init", Label());
    const int axis = Axis();
    return {.axis = axis,
            .perLine = std::max(m_Row, 1),
            .cellSize = {m_CellObjectWidth, m_CellObjectHeight},
            .spacing = axis == 0 ? m_ColSpacing : m_RowSpacing,
            .offset = m_Content->AnchoredPosition()[axis],
            .length = axis == 0 ? m_PlaneWidth : m_PlaneHeight,
            .ownSizes = std::span(itemsSize).first(isdifferentSizes ? itemsSize.size() : 0)};
}

void UILoopScrollView::ScrollRectListener(Vec2) {
    // Runs on a copy, so the callback may replace itself, and before the cells are refreshed.
    if (const Callback callback = m_FuncOnListenerCallBack)
        callback();
    RefreshCells(Change::Scrolled);
}

Ref<Node> UILoopScrollView::GetPoolsObj() {
    return poolsObj.Take(*m_CellGameObject, *m_Content, [this](Node& cell) { Adopt(cell); });
}

void UILoopScrollView::Adopt(Node& cell) {
    HookClick(cell);
    if (m_FuncInCellCallBack)
        m_FuncInCellCallBack(cell);
}

void UILoopScrollView::HookClick(Node& cell) {
    // A cell without a `Button` on its own node gets no click handler.
    if (const Ref<Button> button = cell.Get<Button>())
        button->onClick.Add(this, [this, &cell] { OnClickCell(cell); });
}

void UILoopScrollView::OnClickCell(Node& cell) {
    if (!tempMaskClickCallBack)
        Func(m_FuncOnClickCallBack, cell);
}

void UILoopScrollView::SetActive(Ref<Node> node, bool active) {
    host::UIUtils::SetActive(node, active);
}

void UILoopScrollView::UpdateArrows() {
    if (!m_PointingFirstArrow && !m_PointingEndArrow)
        return;
    // Uses the measured length, so a short list shows no arrows although its node fills the
    // viewport.
    const bool overflows = ContentLength() - View().length >= LeastOverflow;
    const float position = m_ScrollRect->NormalizedPosition()[Axis()];
    // Between 0.1 and 0.9 both arrows show; near either end only one is left.
    SetActive(m_PointingFirstArrow, overflows && position < 0.9f);
    SetActive(m_PointingEndArrow, overflows && position > 0.1f);
}

void UILoopScrollView::OnBeginDrag(const PointerEvent&) {
    // The snap would otherwise pull against the drag.
    _snap.Kill();
    if (const Callback callback = m_FuncOnBeginDragCallBack)
        callback();
}

void UILoopScrollView::OnEndDrag(const PointerEvent&) {
    if (m_endDragItemToTop && !m_CellInfos.empty())
        SnapToCell();
}

void UILoopScrollView::SnapToCell() {
    const ListView view = View();
    const float position = m_ScrollRect->NormalizedPosition()[view.axis];
    // Content that has been pulled past an end is left alone.
    if (position < 0 || position > 1)
        return;

    // How far a cell's centre lies ahead of the viewport's leading edge.
    const auto lead = [&](std::size_t i) {
        // In a downward list, where `Forward()` is -1, with cells of 100, no spacing and an offset
        // of 130, cell 1 at -100 gives (130 - 100) * -1 + 50 = 20, and cell 0 gives -80.
        return (view.offset + m_CellInfos[i].pos[view.axis]) * view.Forward() + view.LengthOf(i) / 2;
    };
    // First finds the centre nearest to the edge, then moves on past cells whose centre is already
    // behind it. At an offset of 160 cell 1 is nearest with -10, but cell 2 with 90 is chosen.
    std::size_t chosen = 0;
    float total = 0;
    for (std::size_t i = 0; i < m_CellInfos.size(); ++i) {
        if (std::abs(lead(i)) < std::abs(lead(chosen)))
            chosen = i;
        total += view.LengthOf(i) + view.spacing;
    }
    // The next cell of a grid may stand in the same line, which has been passed just the same.
    while (chosen < m_CellInfos.size() && lead(chosen) < 0)
        ++chosen;
    // Nothing moves when no cell lies ahead or when all of them fit into the viewport.
    if (chosen == m_CellInfos.size() || total <= view.length)
        return;

    Vec2 target = m_Content->AnchoredPosition();
    target[view.axis] = -m_CellInfos[chosen].pos[view.axis];
    const float length = view.LengthOf(chosen);
    // Two seconds for each cell length of distance: 30 units with cells of 100 take 0.6. A length
    // of 0 would divide by zero, so it moves at once.
    const float seconds = length > 0 ? 2 * std::abs(view.offset - target[view.axis]) / length : 0;
    m_ScrollRect->StopMovement();
    _snap = Tween::MoveAnchored(*m_Content, target, seconds);
}

}  // namespace widgets
