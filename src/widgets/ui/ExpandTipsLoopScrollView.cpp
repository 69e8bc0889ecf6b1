/*
 * Opens a panel beneath the row of a clicked cell and moves the rows after it out of the way.
 * `OnClickCell` decides whether the panel is open and after which row, and `MakeRoom` then places
 * the panel, resizes the content and gives the cells new places. `Init` must run first, as it
 * measures the panel.
 */
#include "widgets/ui/ExpandTipsLoopScrollView.h"

#include "engine/ui/Button.h"

namespace widgets {

using namespace engine;

void ExpandTipsLoopScrollView::Describe(TypeBuilder<ExpandTipsLoopScrollView>& type) {
    type.Base<UILoopScrollView>()
        .Field("m_ExpandTips", &ExpandTipsLoopScrollView::m_ExpandTips)
        .Field("m_Arrow", &ExpandTipsLoopScrollView::m_Arrow)
        .Field("m_TipsSpacing", &ExpandTipsLoopScrollView::m_TipsSpacing);
}

void ExpandTipsLoopScrollView::Init(CellCallback fill, CellCallback onClick) {
    UILoopScrollView::Init(std::move(fill), std::move(onClick));
    Node& panel = *m_ExpandTips;
    panel.SetActive(false);
    // The height is taken before the panel is resized to the content's width. Pinned at the top
    // left, the panel can then be placed by its distance from the content's top.
    m_ExpandTipsHeight = panel.Size().y;
    panel.SetPivot({0, 1});
    panel.SetAnchors({0, 1});
    panel.SetAnchoredPosition({});
    panel.SetSize({m_ContentWidth, m_ExpandTipsHeight});
    if (m_Arrow) {
        m_Arrow->SetPivot(Vec2(0.5f));
        m_Arrow->SetAnchors({0, 0.5f});
    }
}

void ExpandTipsLoopScrollView::ShowList(int count) {
    UILoopScrollView::ShowList(count);
    m_IsExpand = false;
    // Forgetting the name makes the first click on a new list open the panel, even on a cell named
    // like the last one clicked.
    lastClickCellName.reset();
    SetActive(m_ExpandTips, false);
    m_IsClearList = true;
}

Ref<Node> ExpandTipsLoopScrollView::GetPoolsObj() {
    // The id is recorded whether or not the cell has a button, so a cell that gets its button here
    // is not hooked again when it is reused.
    const Ref<Node> cell = UILoopScrollView::GetPoolsObj();
    // One that came with a button has been hooked already.
    if (isAddedListener.insert(cell.Id()).second && !cell->Get<Button>()) {
        cell->Add<Button>();
        HookClick(*cell);
    }
    return cell;
}

void ExpandTipsLoopScrollView::OnClickCell(Node& cell) {
    const int index = IndexOf(cell);
    // A second click on the same cell closes the panel, while a click on another keeps it open and
    // moves it. The old name must be compared before it is overwritten.
    m_IsExpand = !m_IsExpand || lastClickCellName != cell.Name();
    lastClickCellName = cell.Name();
    if (m_Arrow)
        SetOffset(*m_Arrow, 0, cell.LocalPosition().x + m_CellObjectWidth / 2);
    // With 3 cells per line, index 7 lies in the third row, so 7 / 3 + 1 = 3 rows stay above the
    // panel.
    MakeRoom(index / View().perLine + 1);
    Func(m_FuncOnClickCallBack, index + 1, cell);
}

void ExpandTipsLoopScrollView::MakeRoom(int rowsAbove) {
    const ListView view = View();
    m_ExpandTips->SetActive(m_IsExpand);
    m_ExpandTips->SetLocalPosition({0, -(m_TipsSpacing + view.Pitch() * static_cast<float>(rowsAbove)), 0});
    const float height = m_ContentHeight + (m_IsExpand ? m_ExpandTipsHeight + m_TipsSpacing : 0);
    m_Content->SetSize({m_ContentWidth, std::max(height, m_PlaneHeight)});

    for (int i = 0; i < std::ssize(m_CellInfos); ++i) {
        const bool pushed = m_IsExpand && i / view.perLine >= rowsAbove;
        // A panel of 80 with a tips spacing of 10 shifts the later rows by 100, which leaves a gap
        // on both sides of it.
        m_CellInfos[i].pos = view.PlaceOf(i, pushed ? m_ExpandTipsHeight + 2 * m_TipsSpacing : view.spacing);
    }
    RefreshCells(Change::Moved);
}

}  // namespace widgets
