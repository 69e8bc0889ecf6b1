/*
 * Shows a scrolling list of groups, each a pooled header followed by its cells. `ShowList` turns a
 * text of cell counts into `m_ExpandInfos`, `LayOut` gives headers and cells their places, and
 * `RefreshGroup` decides which cells are in view and has the fill callback dress them. A click on
 * a header flips one group and repeats layout and refresh, while a scroll repeats only the
 * refresh. Nodes carry their indices in their names, and the callbacks' numbers are read back from
 * there, so a node must be named before it reaches `Func`. `Init` comes before `ShowList`, since
 * it finds and measures the header template.
 */
#include "widgets/ui/ExpandLoopScrollView.h"

#include "engine/core/Strings.h"
#include "engine/ui/Button.h"

namespace widgets {

using namespace engine;

namespace {

/// A vertical background is not stretched for a group shorter than this.
constexpr float ShortestGroup = 3;

/// A cell is named "<group>-<cell>", both from 0.
std::pair<int, int> IndicesOf(const Node& cell) {
    // "2-5" gives {2, 5}. A name without a dash, such as "7", yields one part that is both front
    // and back and parses twice, so the count of parts has to be checked as well.
    const std::vector<std::string_view> parts = Split(cell.Name(), "-");
    const std::optional<int> group = ParseNumber<int>(parts.front());
    const std::optional<int> index = ParseNumber<int>(parts.back());
    if (parts.size() != 2 || !group || !index)
        throw Error("The cell {} has lost the name that its list gave it", cell.Path());
    return {*group, *index};
}

}  // namespace

void ExpandLoopScrollView::Describe(TypeBuilder<ExpandLoopScrollView>& type) {
    type.Base<UILoopScrollView>()
        .Field("m_ExpandButton", &ExpandLoopScrollView::m_ExpandButton)
        .Field("m_BackgroundMargin", &ExpandLoopScrollView::m_BackgroundMargin)
        .Field("m_IsExpand", &ExpandLoopScrollView::m_IsExpand);
}

void ExpandLoopScrollView::Init(GroupCallback fill, GroupCallback onClick) {
    // Read before the base call, so that nothing the base does to the flag can hide a first call.
    const bool first = !m_isInited;
    // The base gets empty callbacks because cells here are reported with a group and a number,
    // through the two callbacks stored below.
    UILoopScrollView::Init(CellCallback(), CellCallback());
    m_FuncCallBackFunc = std::move(fill);
    m_FuncOnClickCallBack = std::move(onClick);
    if (!m_ExpandButton)
        m_ExpandButton = m_Content->Find("Button");
    // A later call only replaces the callbacks. Measuring again could pick up a header that has
    // since been moved or stretched, and the template would go into the pool twice.
    if (!first || !m_ExpandButton)
        return;

    // The template's place and size are recorded before it enters the pool, because from then on
    // it may serve as a header itself, and `LayOut` and `ExpandBackground` change headers.
    m_ExpandButtonX = m_ExpandButton->AnchoredPosition().x;
    m_ExpandButtonY = m_ExpandButton->AnchoredPosition().y;
    m_ExpandButtonWidth = m_ExpandButton->Size().x;
    m_ExpandButtonHeight = m_ExpandButton->Size().y;
    if (const Ref<Node> background = m_ExpandButton->Find("background"))
        m_BackgroundOriginSize = background->Size();
    SetPoolsButtonObj(m_ExpandButton);
}

void ExpandLoopScrollView::Init(GroupCallback fill, GroupCallback onClick, HeaderCallback onHeaderClick) {
    m_FuncOnButtonClickCallBack = std::move(onHeaderClick);
    Init(std::move(fill), std::move(onClick));
}

void ExpandLoopScrollView::DisposeAll() {
    UILoopScrollView::DisposeAll();
    // `Func` passes over an empty callback, so a late click or scroll calls nothing.
    m_FuncCallBackFunc = m_FuncOnClickCallBack = nullptr;
}

void ExpandLoopScrollView::ShowList(const std::string& groups) {
    const ListView view = View();
    // The nodes go back to their pools while the old groups still refer to them; the assignments
    // below overwrite those references.
    ClearCell();
    const std::vector<std::string_view> counts = Split(groups, "|");
    // With an unchanged number of groups only `isExpand` survives, as the loop below sets every
    // other field anew.
    if (counts.size() != m_ExpandInfos.size())
        m_ExpandInfos.assign(counts.size(), {.isExpand = m_IsExpand});

    for (std::size_t i = 0; i < counts.size(); ++i) {
        ExpandInfo& group = m_ExpandInfos[i];
        // Text that is no number counts as 0, and so does a negative number.
        group.cellCount = std::max(ParseNumber<int>(Trim(counts[i])).value_or(0), 0);
        group.cellInfos.assign(group.cellCount, {});
        // Worked out for collapsed groups too, so that a later click needs only `LayOut` to open
        // them.
        group.size = view.Pitch() * static_cast<float>(view.LinesFor(group.cellCount));
        group.button = GetPoolsButtonObj();
        if (group.button)
            group.button->SetName(std::to_string(i));
    }
    m_IsInited = true;
    // Places must be known before the refresh, which tests each cell's `pos` against the view.
    LayOut();
    // A fill callback may call back into the list, so the size is read anew on each pass and `at`
    // checks the index.
    for (std::size_t i = 0; i < m_ExpandInfos.size(); ++i) {
        RefreshGroup(i);
        Func(m_FuncCallBackFunc, m_ExpandInfos.at(i).button, nullptr);
    }
}

void ExpandLoopScrollView::ClearCell() {
    // From the last, so that each group gets its own header back, with the background that it had.
    for (auto group = m_ExpandInfos.rbegin(); group != m_ExpandInfos.rend(); ++group) {
        // The exchange leaves the group without a header, so a second call cannot return the same
        // one again. Counts and expanded flags stay, which lets `ShowList` carry them over.
        SetPoolsButtonObj(std::exchange(group->button, nullptr));
        for (CellInfo& cell : group->cellInfos)
            SetInView(cell, false);
    }
}

// `end` is the length used so far along the scroll axis. With spacing 10, a header of 40 and cells
// of 200 together, the first header sits at 10, its cells start at 60 and the next header sits at
// 260, or at 60 if the group is collapsed.
void ExpandLoopScrollView::LayOut() {
    const ListView view = View();
    const float headerLength = view.axis == 0 ? m_ExpandButtonWidth : m_ExpandButtonHeight;
    float end = 0;
    for (ExpandInfo& group : m_ExpandInfos) {
        // Across the scroll axis a header keeps the template's coordinate; only the other one is
        // replaced.
        Vec2 place(m_ExpandButtonX, m_ExpandButtonY);
        place[view.axis] = (end + view.spacing) * view.Forward();
        if (group.button)
            group.button->SetAnchoredPosition(place);
        end += view.spacing + headerLength;
        // The cells of a collapsed group keep outdated places, which `RefreshGroup` never looks at
        // because it tests `isExpand` first.
        if (!group.isExpand)
            continue;
        for (int i = 0; i < group.cellCount; ++i) {
            CellInfo& cell = group.cellInfos[i];
            cell.pos = view.PlaceOf(i, end + view.spacing);
            if (cell.obj)
                cell.obj->SetAnchoredPosition(cell.pos);
        }
        end += group.size;
    }
    ContentLength() = end;
    SetLength(*m_Content, view.axis, end);
}

void ExpandLoopScrollView::RefreshGroup(std::size_t index) {
    const ListView view = View();
    // The fill callback at the end of the body may replace the groups, so the bounds are tested
    // and the references fetched again for every cell.
    for (std::size_t i = 0; index < m_ExpandInfos.size() && i < m_ExpandInfos[index].cellInfos.size(); ++i) {
        ExpandInfo& group = m_ExpandInfos[index];
        CellInfo& cell = group.cellInfos[i];
        // In a collapsed group no cell counts as in view, which is how collapsing takes its cells
        // away.
        if (!SetInView(cell, group.isExpand && view.Sees(cell.pos, view.cellSize[view.axis])))
            continue;
        // The name comes before the callback, because `Func` reads the group and cell numbers from
        // it.
        cell.obj->SetName(fmt::format("{}-{}", index, i));
        cell.obj->SetAnchoredPosition(cell.pos);
        Func(m_FuncCallBackFunc, group.button, cell.obj);
    }
}

void ExpandLoopScrollView::ScrollRectListener(Vec2) {
    for (std::size_t i = 0; i < m_ExpandInfos.size(); ++i)
        RefreshGroup(i);
}

void ExpandLoopScrollView::OnClickCell(Node& cell) {
    Func(m_FuncOnClickCallBack, m_ExpandInfos.at(IndicesOf(cell).first).button, cell);
}

void ExpandLoopScrollView::OnClickExpand(Node& header) {
    const int index = IndexOf(header);
    OnClickExpand(index + 1);
    // The callback hears the state after the flip. It is copied first, so that it may replace
    // itself while it runs.
    if (const HeaderCallback callback = m_FuncOnButtonClickCallBack)
        callback(index + 1, m_ExpandInfos.at(index).isExpand, header);
}

void ExpandLoopScrollView::OnClickExpand(int group) {
    if (group < 1 || group > std::ssize(m_ExpandInfos))
        return;
    ExpandInfo& info = m_ExpandInfos[group - 1];
    // Held separately because the refresh below runs fill callbacks that may replace the groups
    // and leave `info` dangling.
    const Ref<Node> header = info.button;
    info.isExpand = !info.isExpand;
    ExpandBackground(info);
    LayOut();
    ScrollRectListener({});
    Func(m_FuncCallBackFunc, header, nullptr);
}

void ExpandLoopScrollView::ExpandBackground(const ExpandInfo& group) const {
    const Ref<Node> background = group.button ? group.button->Find("background") : nullptr;
    if (!background)
        return;
    // Starting from the original size makes repeated calls harmless: a background of 60 with cells
    // of 200 and a margin of 5 becomes 265, and 60 again on collapse.
    Vec2 size = m_BackgroundOriginSize;
    if (group.isExpand && (Axis() == 0 || group.size > ShortestGroup))
        size[Axis()] += group.size + m_BackgroundMargin;
    background->SetSize(size);
}

Ref<Node> ExpandLoopScrollView::GetPoolsButtonObj() {
    if (!m_ExpandButton)
        return nullptr;
    const Ref<Node> header = buttonPoolsObj.Take(*m_ExpandButton, *m_Content);
    // Headers come back from the pool, so the id is remembered and each gets one listener; with
    // two, a click would open and close the group at once. The listener reads the header's name
    // when clicked, and so acts on the group that the header stands for by then.
    if (m_IsAddedListener.insert(header.Id()).second) {
        header->MoveFirst();
        if (const Ref<Button> button = header->Get<Button>())
            button->onClick.Add(this, [this, header] { OnClickExpand(*header); });
    }
    return header;
}

// A cell named "2-5" is reported as group 3, number 6. A header alone is reported with number -1,
// and with neither node nothing is called.
void ExpandLoopScrollView::Func(const GroupCallback& callback, Ref<Node> header, Ref<Node> cell, bool /*isUpdate*/) {
    const GroupCallback kept = callback;  // it may replace itself
    if (kept && cell)
        kept(header, cell, IndicesOf(*cell).first + 1, IndicesOf(*cell).second + 1);
    else if (kept && header)
        kept(header, nullptr, IndexOf(*header) + 1, -1);
}

}  // namespace widgets
