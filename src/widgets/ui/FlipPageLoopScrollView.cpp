/*
 * Turns a scrolling list into pages and eases the view towards the current one. `ShowList` works
 * out each page's normalized position and the dots, `TurnTo` picks the target, and `OnUpdate`
 * moves towards it on every frame without a drag. Dragging suspends that motion, and its end
 * chooses the next page. Indices count from 0 inside and from 1 in `SetToPageIndex` and the
 * callback.
 */
#include "widgets/ui/FlipPageLoopScrollView.h"

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"

namespace widgets {

using namespace engine;

void FlipPageLoopScrollView::Describe(TypeBuilder<FlipPageLoopScrollView>& type) {
    type.Base<UILoopScrollView>()
        .Field("m_OnePageCount", &FlipPageLoopScrollView::m_OnePageCount)
        .Field("m_SlideSpeed", &FlipPageLoopScrollView::m_SlideSpeed)
        .Field("m_IsMaxRange", &FlipPageLoopScrollView::m_IsMaxRange)
        .Field("m_IsOpenNavIcon", &FlipPageLoopScrollView::m_IsOpenNavIcon)
        .Field("m_IconSize", &FlipPageLoopScrollView::m_IconSize)
        .Field("m_IconSpacing", &FlipPageLoopScrollView::m_IconSpacing)
        .Field("m_SelectIcon", &FlipPageLoopScrollView::m_SelectIcon)
        .Field("m_NormalIcon", &FlipPageLoopScrollView::m_NormalIcon)
        .Field("m_ObjNavigation", &FlipPageLoopScrollView::m_ObjNavigation)
        .Message<&FlipPageLoopScrollView::SetToPageIndex>("SetToPageIndex");
}

void FlipPageLoopScrollView::ShowList(int count) {
    UILoopScrollView::ShowList(count);
    ListPageValueInit();
}

void FlipPageLoopScrollView::ListPageValueInit() {
    // This is the index of the last page. Five cells with one in view give 4, and the positions 0,
    // 0.25, 0.5, 0.75 and 1. If all cells fit in one page, the loop adds nothing and only position
    // 0 remains.
    m_AllPageCount = m_MaxCount - std::max(m_OnePageCount, 0);
    m_ListPageValue = {0};
    for (int page = 1; page <= m_AllPageCount; ++page)
        m_ListPageValue.push_back(static_cast<float>(page) / static_cast<float>(m_AllPageCount));
    MakeDots();
    // Follows `MakeDots` because it sets the dots' sprites. It also pulls the current page back
    // into range when the list has become shorter.
    TurnTo(m_NowIndex);
    Func(m_FuncOnClickCallBack, m_NowIndex);
}

void FlipPageLoopScrollView::MakeDots() {
    if (!m_ObjNavigation)
        m_ObjNavigation = Owner().Find("m_ObjNavigation");
    const std::vector<Ref<Image>> old = std::exchange(m_NavigationList, {});
    const int count = m_IsOpenNavIcon && m_MaxCount > 1 ? m_MaxCount : 0;
    // All old dots are hidden first, and the loop below shows again those that are still needed.
    for (const Ref<Image> dot : old)
        if (dot)
            dot->Owner().SetActive(false);

    for (int i = 0; i < count; ++i) {
        const std::string name = fmt::format("icon{0}", i);
        Ref<Node> dot = m_ObjNavigation ? m_ObjNavigation->Find(name) : nullptr;
        // A dot is looked up by name, then taken from the old list, and created only if both fail,
        // so repeated calls do not pile up nodes.
        if (!dot)
            dot = i < std::ssize(old) && old[i] ? Ref(old[i]->Owner()) : Node::CreateRect(name, m_ObjNavigation);
        // Five dots get -2 to 2, which a spacing of 5 turns into offsets from -10 to 10.
        const int fromMiddle = i - count / 2;
        dot->SetActive(true);
        dot->SetSize(Vec2(m_IconSize));
        dot->SetLocalScale(1);
        dot->SetLocalPosition({m_IconSpacing * static_cast<float>(fromMiddle), 0, 0});
        m_NavigationList.push_back(dot->GetOrAdd<Image>());
    }
}

void FlipPageLoopScrollView::TurnTo(int index) {
    // The clamp needs at least one position, which the field's initial value and
    // `ListPageValueInit` both provide. The scroll position itself is left to `OnUpdate`.
    m_NowIndex = Clamp(index, 0, static_cast<int>(m_ListPageValue.size()) - 1);
    m_TargetPos = m_ListPageValue[m_NowIndex];
    for (int i = 0; i < std::ssize(m_NavigationList); ++i)
        if (m_NavigationList[i])
            m_NavigationList[i]->SetSprite(i == m_NowIndex ? m_SelectIcon : m_NormalIcon);
}

void FlipPageLoopScrollView::SetToPageIndex(int page) {
    // Ends a drag in progress, since `OnUpdate` would not move to the new page otherwise.
    m_IsDrag = false;
    TurnTo(std::max(page, 1) - 1);
    Func(m_FuncOnClickCallBack, m_NowIndex);
}

void FlipPageLoopScrollView::Func(const PageCallback& callback, int index) {
    if (const PageCallback kept = callback)  // it may replace itself
        kept(index + 1);
}

void FlipPageLoopScrollView::OnUpdate() {
    if (m_IsDrag || !m_ScrollRect)
        return;
    const float position = m_ScrollRect->NormalizedPosition()[Axis()];
    // Each frame covers a share of the remaining way: 0.02 seconds at speed 5 covers a tenth. The
    // clamp keeps a long frame from overshooting the target.
    m_ScrollRect->SetNormalizedPosition(Axis(),
                                        Lerp(position, m_TargetPos, Clamp01(The<Time>().Delta() * m_SlideSpeed)));
}

void FlipPageLoopScrollView::OnBeginDrag(const PointerEvent& event) {
    UILoopScrollView::OnBeginDrag(event);
    m_IsDrag = true;
}

void FlipPageLoopScrollView::OnEndDrag(const PointerEvent& event) {
    UILoopScrollView::OnEndDrag(event);
    m_IsDrag = false;
    if (m_ListPageValue.size() < 2)
        return;
    const float position = m_ScrollRect->NormalizedPosition()[Axis()];
    if (m_IsMaxRange) {
        // The nearest page wins. With pages 0.25 apart, a drag that ends at 0.6 goes to the one at
        // 0.5.
        const auto distance = [position](float value) { return std::abs(value - position); };
        TurnTo(static_cast<int>(std::ranges::min_element(m_ListPageValue, {}, distance) - m_ListPageValue.begin()));
    } else {
        // Moves one page in the direction of the drag, however far it went, or none if the
        // position still equals the target. `TurnTo` stops it at either end.
        TurnTo(m_NowIndex + (position > m_TargetPos) - (position < m_TargetPos));
    }
    if (std::exchange(m_LastIndex, m_NowIndex) != m_NowIndex)
        Func(m_FuncOnClickCallBack, m_NowIndex);
}

}  // namespace widgets
