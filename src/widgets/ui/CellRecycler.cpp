/*
 * Keeps a list scrolling with few nodes: RefreshCells walks the whole cell table, lets SetInView
 * fetch nodes for cells that come into view and return those of cells that leave, and has the
 * callback fill the new ones. The place of each cell must be set between ResizeCells and
 * RefreshCells, which only reads it. Callbacks may change the list while they run, so the loops
 * that call them read the table's size afresh on each pass.
 */
#include "widgets/ui/CellRecycler.h"

#include "engine/core/Strings.h"
#include "engine/ui/ScrollView.h"
#include "host/util/UIUtils.h"

namespace widgets {

using namespace engine;

Ref<Node> NodePool::Take(const Node& original, Node& parent, const std::function<void(Node&)>& onCopied) {
    Ref<Node> node;
    // A node that was destroyed while it waited reads as null and is dropped; the same step also
    // removes the node that ends the search.
    for (; !node && !_nodes.empty(); _nodes.pop_back())
        node = _nodes.back();
    if (!node) {
        node = original.Clone(parent);
        if (onCopied)
            onCopied(*node);
    }
    if (node->Parent() != &parent)
        node->SetParent(parent);
    node->SetLocalScale(1);
    host::UIUtils::SetActive(node, true);
    return node;
}

void NodePool::Put(Ref<Node> node) {
    if (node)
        _nodes.push_back(node);
    host::UIUtils::SetActive(node, false);
}

Vec3 ListView::PlaceOf(int index, float start) const {
    const Vec2i lineAndSlot(index / perLine, index % perLine);
    Vec2 place = Vec2(axis == 0 ? lineAndSlot : Vec2i(lineAndSlot.y, lineAndSlot.x)) * (cellSize + spacing);
    place[axis] += start;
    return {place.x, -place.y, 0};
}

void CellRecycler::UpdateList() {
    for (int number = 1; number <= std::ssize(m_CellInfos); ++number)
        UpdateCell(number);
}

void CellRecycler::UpdateCell(int number) {
    if (number < 1 || number > std::ssize(m_CellInfos) || !m_CellInfos[number - 1].obj)
        return;
    // A copy, since the callback may resize the table and leave a reference dangling.
    const CellInfo cell = m_CellInfos[number - 1];
    if (const ListView view = View(); view.Sees(cell.pos, view.LengthOf(number - 1)))
        Func(m_FuncCallBackFunc, *cell.obj, true);
}

void CellRecycler::Func(const CellCallback& callback, Node& cell, bool isUpdate) {
    Func(callback, IndexOf(cell) + 1, cell, isUpdate);
}

void CellRecycler::Func(const CellCallback& callback, int number, Node& cell, bool /*isUpdate*/) {
    if (const CellCallback kept = callback)  // it may replace itself
        kept(cell, number);
}

int CellRecycler::IndexOf(const Node& cell) {
    const std::optional<int> index = ParseNumber<int>(cell.Name());
    if (!index)
        throw Error("The cell {} has lost the name that its list gave it", cell.Path());
    return *index;
}

void CellRecycler::DropListeners(ScrollView& scrollView) {
    // Clear takes the wires away too, so they are kept aside and put back.
    const std::vector<Wire> wires = scrollView.onValueChanged.Wires();
    scrollView.onValueChanged.Clear();
    for (const Wire& wire : wires)
        scrollView.onValueChanged.AddWire(wire);
}

void CellRecycler::FitAnchors(Node& node, int axis) {
    const Vec2 corner(0, 1);
    const auto isCorner = [&](Vec2 anchor) { return glm::distance(anchor, corner) < 1e-5f; };
    if (!isCorner(node.AnchorMin()) || !isCorner(node.AnchorMax()))
        node.SetAnchors(axis == 0 ? Vec2(0, 0) : corner, axis == 0 ? corner : Vec2(1, 1));
}

void CellRecycler::SetLength(Node& node, int axis, float length) {
    Vec2 size = node.Size();
    size[axis] = length;
    node.SetSize(size);
}

void CellRecycler::SetOffset(Node& node, int axis, float offset) {
    Vec2 position = node.AnchoredPosition();
    position[axis] = offset;
    node.SetAnchoredPosition(position);
}

int CellRecycler::ResizeCells(int count) {
    const int kept = m_IsClearList ? 0 : std::min(count, static_cast<int>(m_CellInfos.size()));
    // Nodes must go back to the pool before the table shrinks, or the pool would lose them: from
    // 10 cells to 6, cells 6 to 9 give theirs up.
    for (std::size_t i = kept; i < m_CellInfos.size(); ++i)
        SetInView(m_CellInfos[i], false);
    m_CellInfos.resize(count);
    m_MaxCount = count;
    m_IsInited = true;
    return kept;
}

bool CellRecycler::SetInView(CellInfo& cell, bool inView) {
    if (inView == static_cast<bool>(cell.obj))
        return false;
    if (inView)
        cell.obj = GetPoolsObj();
    else
        SetPoolsObj(std::exchange(cell.obj, nullptr));
    return inView;
}

void CellRecycler::RefreshCells(Change change) {
    if (change != Change::Scrolled)
        m_MinIndex = m_MaxIndex = -1;
    ListView view = View();
    for (int i = 0; i < std::ssize(m_CellInfos); ++i) {
        CellInfo& cell = m_CellInfos[i];
        const bool inView = view.Sees(cell.pos, view.LengthOf(i));
        const bool isNew = SetInView(cell, inView);
        // A node that stays in view needs nothing after a scroll, its name, place and size after a
        // move, and the callback as well after a replacement.
        if (!inView || (!isNew && change == Change::Scrolled))
            continue;
        if (change != Change::Scrolled) {
            m_MinIndex = m_MinIndex < 0 ? i : m_MinIndex;
            m_MaxIndex = i;
        }
        Node& node = *cell.obj;
        node.SetName(std::to_string(i));
        node.SetAnchoredPosition(cell.pos);
        if (i < std::ssize(view.ownSizes))
            node.SetSize(view.ownSizes[i]);
        if (isNew || change == Change::Replaced) {
            Func(m_FuncCallBackFunc, i + 1, node);
            view = View();  // the callback may have shown another list
        }
    }
}

}  // namespace widgets
