#pragma once

#include <vector>

#include "engine/ui/Alignment.h"
#include "engine/ui/Layout.h"

namespace engine {

/// Places the active children of its node, and anchors them at its upper left corner.
class LayoutGroup : public LayoutComponent, public LayoutProvider {
public:
    static void Describe(TypeBuilder<LayoutGroup>& type);

    /// Left, top, right and bottom.
    Vec4 Padding() const { return _padding; }
    Alignment ChildAlignment() const { return _childAlignment; }

    float MinSize(int axis) const override { return _sizes[axis].min; }
    float PreferredSize(int axis) const override { return _sizes[axis].preferred; }
    float FlexibleSize(int axis) const override { return _sizes[axis].flexible; }

    /// The steps of a rebuild, for `Layouts`.
    void Measure(int axis);
    virtual void Arrange(int axis) = 0;
    void NoteChildSizes();
    bool ChildSizesChanged() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnResized() override { SetDirty(); }
    void OnChildrenChanged() override { SetDirty(); }

protected:
    struct Member {
        Ref<Node> node;
        Vec2 size;  ///< after the last rebuild
        LayoutSizes asked;
    };

    /// What the members need together, without the padding.
    virtual LayoutSizes MeasureMembers(int axis) = 0;
    /// The size inside the padding.
    float Room(int axis) const;
    /// Where something that long begins when it is aligned, from the left or top edge.
    float AlignedStart(int axis, float length) const;
    static void Place(Node& child, int axis, float start, float length);

    std::vector<Member> _members;

private:
    Vec4 _padding;
    Alignment _childAlignment = Alignment::UpperLeft;
    LayoutSizes _sizes[2];
};

/// Puts the children into one line. They keep their sizes, except on an axis that the group controls, where they get
/// what they ask for. On an axis that expands, the spare room is shared out among them.
class LinearLayout : public LayoutGroup {
public:
    static void Describe(TypeBuilder<LinearLayout>& type);

    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing) { Change(_spacing, spacing); }

    void Arrange(int axis) override;

protected:
    explicit LinearLayout(int axis) : _axis(axis) {}
    LayoutSizes MeasureMembers(int axis) override;

private:
    bool Controls(int axis) const { return axis == 0 ? _controlWidth : _controlHeight; }
    void PlaceInSlot(Node& child, int axis, float start, float length) const;

    int _axis;
    float _spacing = 0;
    bool _controlWidth = false;
    bool _controlHeight = false;
    bool _expandWidth = false;
    bool _expandHeight = false;
    LayoutSizes _total;
};

class HorizontalLayout final : public LinearLayout {
public:
    HorizontalLayout() : LinearLayout(0) {}
};

class VerticalLayout final : public LinearLayout {
public:
    VerticalLayout() : LinearLayout(1) {}
};

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
constexpr std::string_view EnumNames(GridConstraint) {
    return "Flexible FixedColumnCount FixedRowCount";
}

/// Puts the children into cells of one size, row by row, whatever is fixed.
class GridLayout final : public LayoutGroup {
public:
    static void Describe(TypeBuilder<GridLayout>& type);

    Vec2 CellSize() const { return _cellSize; }
    Vec2 Spacing() const { return _spacing; }
    void SetSpacing(Vec2 spacing) { Change(_spacing, spacing); }
    GridConstraint Constraint() const { return _constraint; }
    int ConstraintCount() const { return std::max(_constraintCount, 1); }

    void Arrange(int axis) override;

private:
    LayoutSizes MeasureMembers(int axis) override;
    /// How many columns and rows are in use.
    Vec2i Shape() const;
    float LengthOf(int axis, int cells) const;

    Vec2 _cellSize{100};
    Vec2 _spacing;
    GridConstraint _constraint = GridConstraint::Flexible;
    int _constraintCount = 2;
};

}  // namespace engine
