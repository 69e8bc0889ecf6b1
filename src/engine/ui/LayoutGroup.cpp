/*
 * Turns a group's children into members, sums up what they need and places them within the
 * padding. For each axis Layouts calls Measure, Arrange and then NoteChildSizes. Measure rebuilds
 * the member list each time, so what the members ask for is valid only for the axis last measured,
 * and Arrange must follow on that same axis. The linear layout shares its room out by minimum,
 * preferred and flexible sizes, while the grid gives every member one cell size.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/Node.h"

namespace engine {

void LayoutGroup::Describe(TypeBuilder<LayoutGroup>& type) {
    type.Base<Component>()
        .Field("padding", &LayoutGroup::_padding)
        .Field("childAlignment", &LayoutGroup::_childAlignment);
}

void LayoutGroup::OnEnable() {
    // Layouts keeps plain pointers, so each registration here needs the removal in OnDisable.
    The<Layouts>()._groups.push_back(this);
    SetDirty();
}

void LayoutGroup::OnDisable() {
    std::erase(The<Layouts>()._groups, this);
    SetDirty();
}

void LayoutGroup::Measure(int axis) {
    _members.clear();
    for (int i = 0; i < Owner().ChildCount(); ++i) {
        Node& child = Owner().Child(i);
        const Ref<LayoutElement> element = child.Get<LayoutElement>();
        // An element that is itself disabled cannot take its node out of the group.
        if (child.IsActive() && child.HasRect() && !(element && element->IsEnabled() && element->IgnoresLayout()))
            _members.push_back({child});
    }
    LayoutSizes& sizes = _sizes[axis] = MeasureMembers(axis);
    // Index axis is the left or top padding, and axis + 2 the right or bottom. Padding of 10 left
    // and 6 right adds 16 to the width.
    const float padding = _padding[axis] + _padding[axis + 2];
    sizes.min += padding;
    sizes.preferred += padding;
}

void LayoutGroup::NoteChildSizes() {
    for (Member& member : _members)
        if (member.node)
            member.size = member.node->Size();
}

bool LayoutGroup::ChildSizesChanged() const {
    return std::ranges::any_of(_members,
                               [](const Member& each) { return each.node && each.node->Size() != each.size; });
}

float LayoutGroup::Room(int axis) const {
    return Owner().Size()[axis] - _padding[axis] - _padding[axis + 2];
}

float LayoutGroup::AlignedStart(int axis, float length) const {
    // With padding 10, room 200, length 120 and a share of 0.5, the start is 10 + 80 * 0.5 = 50.
    return _padding[axis] + (Room(axis) - length) * AlignmentShares(_childAlignment)[axis];
}

void LayoutGroup::Place(Node& child, int axis, float start, float length) {
    Vec2 size = child.Size();
    size[axis] = length;
    Vec2 position = child.AnchoredPosition();
    // Start counts down from the top edge while y grows upwards, hence the signs. Start 10, length
    // 40 and a pivot at 0.5 give y = -30. The other axis keeps its position and size.
    position[axis] = axis == 0 ? start + length * child.Pivot().x : -start - length * (1 - child.Pivot().y);
    child.SetAnchors({0, 1});
    child.SetSizeDelta(size);
    child.SetAnchoredPosition(position);
}

void LinearLayout::Describe(TypeBuilder<LinearLayout>& type) {
    type.Base<LayoutGroup>()
        .Field("spacing", &LinearLayout::_spacing)
        .Field("controlWidth", &LinearLayout::_controlWidth)
        .Field("controlHeight", &LinearLayout::_controlHeight)
        .Field("expandWidth", &LinearLayout::_expandWidth)
        .Field("expandHeight", &LinearLayout::_expandHeight);
}

LayoutSizes LinearLayout::MeasureMembers(int axis) {
    // Sizes add up along the line; across it the largest counts.
    const auto combine = [&](float& total, float size) {
        total = axis == _axis ? total + size : std::max(total, size);
    };
    // The check for no members also keeps the unsigned size() - 1 from wrapping around.
    const float gaps = axis == _axis && !_members.empty() ? _spacing * static_cast<float>(_members.size() - 1) : 0;
    _total = {gaps, gaps, 0};
    for (Member& member : _members) {
        const float own = member.node->Size()[axis];
        // A member that is not controlled asks for exactly its present size. Expanding still gives
        // it a weight of at least 1, so its slot can grow around it.
        member.asked = Controls(axis) ? LayoutSizes::Of(*member.node, axis) : LayoutSizes{own, own, 0};
        if (axis == 0 ? _expandWidth : _expandHeight)
            member.asked.flexible = std::max(member.asked.flexible, 1.0f);
        combine(_total.min, member.asked.min);
        combine(_total.preferred, member.asked.preferred);
        combine(_total.flexible, member.asked.flexible);
    }
    return _total;
}

void LinearLayout::Arrange(int axis) {
    const float room = Room(axis);
    if (axis != _axis) {
        for (const Member& member : _members) {
            const LayoutSizes& asked = member.asked;
            // Across the line a flexible member fills the room, and others stop at their preferred
            // size. The minimum wins over both, even if it overflows.
            const float length = std::max(asked.min, asked.flexible > 0 ? room : std::min(room, asked.preferred));
            PlaceInSlot(*member.node, axis, AlignedStart(axis, length), length);
        }
        return;
    }

    // Between the two totals all members grow alike: totals of 100 and 200 in a room of 150 give
    // 0.5, so a member with minimum 20 and preferred 60 gets 40. Beyond the preferred total the
    // rest goes by weight: 60 spare over weights 1 and 2 gives 20 and 40.
    const float growth = InverseLerp(_total.min, _total.preferred, room);
    const float spare = _total.flexible > 0 ? std::max(room - _total.preferred, 0.0f) : 0;
    float start = AlignedStart(axis, Lerp(_total.min, _total.preferred, growth) + spare);
    for (const Member& member : _members) {
        const float share = spare > 0 ? spare * member.asked.flexible / _total.flexible : 0;
        const float length = Lerp(member.asked.min, member.asked.preferred, growth) + share;
        PlaceInSlot(*member.node, axis, start, length);
        start += length + _spacing;
    }
}

void LinearLayout::PlaceInSlot(Node& child, int axis, float start, float length) const {
    const float size = Controls(axis) ? length : child.Size()[axis];
    // A member that keeps its size is aligned within its slot: 60 in a slot of 100 at a share of
    // 0.5 moves by 20.
    Place(child, axis, start + (length - size) * AlignmentShares(ChildAlignment())[axis], size);
}

void GridLayout::Describe(TypeBuilder<GridLayout>& type) {
    type.Base<LayoutGroup>()
        .Field("cellSize", &GridLayout::_cellSize)
        .Field("spacing", &GridLayout::_spacing)
        .Field("constraint", &GridLayout::_constraint)
        .Field("constraintCount", &GridLayout::_constraintCount);
}

Vec2i GridLayout::Shape() const {
    const int count = static_cast<int>(_members.size());
    // n cells have only n - 1 gaps, so one spacing is added to the room: 320 with cells of 100 and
    // spacing 10 holds 330 / 110 = 3. The small terms absorb rounding and prevent division by
    // zero.
    const int fitting = FloorToInt((Room(0) + _spacing.x + 0.001f) / std::max(_cellSize.x + _spacing.x, 0.001f));
    const int perLine =
        Clamp(_constraint == GridConstraint::Flexible ? fitting : _constraintCount, 1, std::max(count, 1));
    // Rounds up: 7 members at 3 per line need 3 lines. With a fixed row count perLine counts rows,
    // so lines is the number of columns.
    const int lines = (count + perLine - 1) / perLine;
    if (_constraint != GridConstraint::FixedRowCount)
        return {perLine, lines};
    // As many columns as the rows need, filled row by row all the same.
    return {lines, (count + lines - 1) / std::max(lines, 1)};
}

float GridLayout::LengthOf(int axis, int cells) const {
    return cells > 0 ? static_cast<float>(cells) * (_cellSize + _spacing)[axis] - _spacing[axis] : 0;
}

LayoutSizes GridLayout::MeasureMembers(int axis) {
    // Shape() depends on the width, which is not settled yet. One column is the minimum and a
    // roughly square grid is preferred: 10 members ask for 4 columns. The height can use Shape(),
    // because the widths are arranged by then.
    if (axis == 0 && _constraint == GridConstraint::Flexible)
        return {LengthOf(0, 1), LengthOf(0, CeilToInt(std::sqrt(_members.size())))};
    const float length = LengthOf(axis, Shape()[axis]);
    return {length, length};
}

void GridLayout::Arrange(int axis) {
    const Vec2i shape = Shape();
    const float start = AlignedStart(axis, LengthOf(axis, shape[axis]));
    for (int i = 0; i < std::ssize(_members); ++i) {
        // In 3 columns, member 5 lands in column 2 of row 1.
        const Vec2 cell = Vec2i(i % shape.x, i / shape.x);
        Place(*_members[i].node, axis, start + (cell * (_cellSize + _spacing))[axis], _cellSize[axis]);
    }
}

}  // namespace engine
