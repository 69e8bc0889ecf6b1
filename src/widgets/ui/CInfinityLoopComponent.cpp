/*
 * Scrolls a long list by moving the same few children along one axis. InitChildren lets the grid
 * place them once, records the places and switches the grid off; OnStart, SetAmount and AutoMoveTo
 * all begin with it. After that, scroll events reach UpdateChildren, which takes a child from one
 * end to the other and reports its new item through onDragMove. Child k shows item
 * m_arrRealIndex[k] and m_nRealIndex is the last item on the strip, so both must change together.
 */
#include "widgets/ui/CInfinityLoopComponent.h"

#include <numeric>

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollView.h"

namespace widgets {

using namespace engine;

void CInfinityLoopComponent::Describe(TypeBuilder<CInfinityLoopComponent>& type) {
    type.Base<Component>()
        .Field("onDragMove", &CInfinityLoopComponent::onDragMove)
        .Field("onAutoMoveTo", &CInfinityLoopComponent::onAutoMoveTo)
        .Field("m_nAmount", &CInfinityLoopComponent::m_nAmount)
        .Message<&CInfinityLoopComponent::SetAmount>("SetAmount")
        .Message<&CInfinityLoopComponent::AutoMoveTo>("AutoMoveTo");
}

int CInfinityLoopComponent::Axis() const {
    return mGridLayoutGroup->Constraint() == GridConstraint::FixedColumnCount ? 1 : 0;
}

// The y part is negative because anchored positions fall towards the bottom: cells of 100 by 50
// with a spacing of 10 give (110, 0) across or (0, -60) down.
Vec2 CInfinityLoopComponent::Step() const {
    return (mGridLayoutGroup->CellSize() + mGridLayoutGroup->Spacing()) * (Axis() == 0 ? Vec2(1, 0) : Vec2(0, -1));
}

void CInfinityLoopComponent::InitChildren() {
    if (m_bHasInit)
        return;
    Node& content = Owner();
    mScrollRect = content.Parent()->Parent()->Get<ScrollView>();
    mGridLayoutGroup = content.Get<GridLayout>();
    mContentSizeFitter = content.Get<SizeFitter>();
    if (!mScrollRect || !mGridLayoutGroup)
        throw Error("An endless strip needs a GridLayout, and a ScrollView two levels above");
    m_bHasInit = true;
    mScrollRect->onValueChanged.Add(this, [this](Vec2) { UpdateChildren(); });

    mChildren = content.Children();
    m_nMinAmount = Count();
    // All children are shown while the grid lays them out, so that each one has a place to record.
    // Grid and fitter are then switched off, or they could undo the positions set from here on.
    ShowChildren(Count());
    The<Layouts>().Flush();
    mGridLayoutGroup->SetEnabled(false);
    if (mContentSizeFitter)
        mContentSizeFitter->SetEnabled(false);
    for (int i = 0; i < Count(); ++i) {
        mChildsAnchoredPosition[mChildren[i].Id()] = mChildren[i]->AnchoredPosition();
        mChildsSiblingIndex[mChildren[i].Id()] = i;
    }

    mScrollContentPos = content.AnchoredPosition();
    mScrollContentSize =
        Vec2(mGridLayoutGroup->CellSize().x, content.Parent()->Size().y) + mGridLayoutGroup->Spacing() + 0.1f;
    Clear();
    ShowChildren(m_nAmount);
    const int spareLines = (Count() - std::max(m_nAmount, 0)) / mGridLayoutGroup->ConstraintCount();
    if (spareLines > 0)
        content.SetSizeDelta(mScrollContentSize - glm::abs(Step()) * static_cast<float>(spareLines));
}

void CInfinityLoopComponent::ShowChildren(int count) {
    for (int i = 0; i < Count(); ++i)
        if (mChildren[i])
            mChildren[i]->SetActive(i < count);
}

void CInfinityLoopComponent::SetAmount(int count) {
    InitChildren();
    count = std::max(count, 0);
    // The strip returns to its start when the list shrinks or when the old amount left children
    // hidden. Otherwise, as from 100 to 120 items with 6 children, the scroll position and the
    // items on show stay.
    if (count < m_nAmount || m_nAmount < Count()) {
        Clear();
        ShowChildren(count);
    }
    m_nAmount = count;
    mScrollContentSize = glm::abs(Step()) * static_cast<float>(count);
    if ((Count() - count) / mGridLayoutGroup->ConstraintCount() > 0)
        mScrollContentSize[Axis()] = mScrollRect->Owner().SizeDelta()[Axis()];
    Owner().SetSizeDelta(mScrollContentSize);
}

void CInfinityLoopComponent::Clear() {
    if (!m_bHasInit)
        return;
    // Moved along with the content, so that UpdateChildren does not take the jump for a drag.
    mStartPosition = mScrollContentPos;
    Owner().SetAnchoredPosition(mScrollContentPos);
    Owner().SetSizeDelta(mScrollContentSize);
    m_nRealIndex = Count() - 1;
    m_arrRealIndex.resize(mChildren.size());
    std::iota(m_arrRealIndex.begin(), m_arrRealIndex.end(), 0u);
    for (const Ref<Node> child : Owner().Children()) {
        if (const auto found = mChildsAnchoredPosition.find(child.Id()); found != mChildsAnchoredPosition.end())
            child->SetAnchoredPosition(found->second);
        else
            LogError("mChildsAnchoredPosition no contain {}", child->Name());
    }
}

void CInfinityLoopComponent::AutoMoveTo(int index) {
    InitChildren();
    Clear();
    // With 100 items and 6 children the limit is 95, one more than the last index that fills every
    // child. The content then stands at 95, while the step back below makes the children show 94
    // to 99.
    index = Clamp(index, 0, std::max(std::max(m_nAmount, 0) - std::max(Count() - 1, 0), 0));
    mStartPosition = mScrollContentPos - Step() * static_cast<float>(index);
    Owner().SetAnchoredPosition(mStartPosition);
    m_nRealIndex = std::min(Count() - 1 + index, std::max(m_nAmount, 0) - 1);
    if (Count() - 1 + index == m_nAmount && index > 0)
        --index;

    // Each child jumps by whole rounds of Count() items, so its item modulo Count() still equals
    // its own index. For index 8 with 6 children, children 0 and 1 skip 12 items and the others 6,
    // which puts items 8 to 13 on the strip.
    for (int k = 0; k < Count(); ++k) {
        const int skipped = (index / Count() + (k < index % Count() ? 1 : 0)) * Count();
        m_arrRealIndex[k] += skipped;
        if (const Ref<Node> child = mChildren[k])
            child->SetAnchoredPosition(child->AnchoredPosition() + Step() * static_cast<float>(skipped));
    }
    onAutoMoveTo(std::vector(m_arrRealIndex));
}

Ref<Node> CInfinityLoopComponent::Outermost(Vec2 direction) const {
    const auto reach = [&](Ref<Node> child) { return glm::dot(child->AnchoredPosition(), direction); };
    Ref<Node> best;
    for (const Ref<Node> child : mChildren)
        if (child && (!best || reach(child) > reach(best)))
            best = child;
    return best;
}

float CInfinityLoopComponent::Lead(Vec2 inContent, Vec2 inScrollView) const {
    const auto hundredths = [&](const Node& space, Vec2 point) {
        // Rounded to hundredths of a world unit, so that float noise does not decide the
        // comparisons with zero.
        return std::round(space.ToWorld(Vec3(point, 0))[Axis()] * 100);
    };
    const float difference = hundredths(Owner(), inContent) - hundredths(mScrollRect->Owner(), inScrollView);
    return Axis() == 0 ? difference : -difference;
}

void CInfinityLoopComponent::UpdateChildren() {
    if (Owner().ChildCount() < m_nMinAmount)
        return;
    const bool vertical = Axis() == 1;
    const Ref<Node> first = vertical ? GetMostUpTransForm() : GetMostLeftTransForm();
    const Ref<Node> last = vertical ? GetMostDownTransForm() : GetMostRightTransForm();
    if (!first)
        return;
    const Vec2 forward = vertical ? Vec2(0, -1) : Vec2(1, 0);
    const Vec2 position = Owner().AnchoredPosition();
    // Positive towards the later items: vertical content that rises from y 0 to 30 gives 30.
    const float scrolled = glm::dot(std::exchange(mStartPosition, position) - position, forward);
    const auto putAt = [&](Node& child, Vec2 place) {
        child.SetAnchoredPosition(vertical ? Vec2(child.AnchoredPosition().x, place.y)
                                           : Vec2(place.x, child.AnchoredPosition().y));
    };

    if (scrolled > 0) {
        const Vec2 farEdge = first->AnchoredPosition() + forward * mGridLayoutGroup->CellSize();
        // Acts once the far edge of the first child has reached the leading edge of the view, and
        // only while a later item remains. One call moves one child at most.
        if (m_nRealIndex < m_nAmount - 1 && Lead(farEdge, {}) <= 0) {
            putAt(*first, last->AnchoredPosition() + Step());
            Advance(*first);
        }
    } else if ((scrolled < 0 || vertical) && Count() < m_nRealIndex + 1) {
        const float lead =
            Lead(last->AnchoredPosition(), forward * (Owner().Parent()->Size() + mGridLayoutGroup->Spacing()));
        if (vertical ? lead > 0 : lead >= 0) {
            putAt(*last, first->AnchoredPosition() - Step());
            GoBack(*last);
        }
    }
}

void CInfinityLoopComponent::Advance(Node& child) {
    if (++m_nRealIndex >= m_nAmount) {
        child.SetActive(false);
        return;
    }
    const int index = mChildsSiblingIndex.at(child.Id());
    m_arrRealIndex[index] = m_nRealIndex;
    UpdateChildrenCallback(index, m_nRealIndex);
}

void CInfinityLoopComponent::GoBack(Node& child) {
    const int index = mChildsSiblingIndex.at(child.Id());
    // Worked out before m_nRealIndex goes down: with 6 children and 13 as the last item the strip
    // begins at 8, so the child gets item 7.
    const int item = m_nRealIndex - Count();
    m_arrRealIndex[index] = item;
    m_nRealIndex -=
        mGridLayoutGroup->Constraint() == GridConstraint::Flexible ? 1 : mGridLayoutGroup->ConstraintCount();
    child.SetActive(true);
    UpdateChildrenCallback(index, item);
}

}  // namespace widgets
