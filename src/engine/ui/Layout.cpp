/*
 * Collects the topmost nodes of changed layouts and rebuilds them in Flush, at the layout phase or
 * when a layout is forced. Each tree is measured from the leaves up and then arranged from the
 * root down, once per axis, so heights can depend on widths already set. Changes made during a
 * rebuild queue up for a further round, up to a fixed number of rounds. Between flushes the groups
 * are also polled for children whose size has changed.
 */
#include "engine/ui/Layout.h"

#include <climits>

#include "engine/ui/Canvases.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {
namespace {

/// Layouts that keep resizing each other go on in the next frame.
constexpr int MostRounds = 8;

template <class T>
T* Enabled(const Node& node) {
    T* component = node.Implementing<T>();
    return component && component->IsActiveAndEnabled() ? component : nullptr;
}

/// The largest answer among those of the highest priority.
float Ask(const Node& node, float (LayoutProvider::*question)(int) const, int axis) {
    // Pairs compare by priority first, then by answer. If a group answers 300 at priority 0 and a
    // LayoutElement 120 at priority 1, the result is 120; if the element answers -1, it is 300.
    // With no answer at all it is 0.
    std::pair best(INT_MIN, 0.0f);
    for (int i = 0; i < node.ComponentCount(); ++i) {
        const Component& component = node.ComponentAt(i);
        const auto* provider =
            component.IsActiveAndEnabled() ? dynamic_cast<const LayoutProvider*>(&component) : nullptr;
        if (const float answer = provider ? (provider->*question)(axis) : -1; answer >= 0)
            best = std::max(best, {provider->LayoutPriority(), answer});
    }
    return best.second;
}

// A node without a parent has depth 1, and an empty reference 0.
int DepthOf(Ref<Node> node) {
    return node ? 1 + DepthOf(node->Parent()) : 0;
}

void Measure(Node& node, int axis) {
    LayoutGroup* group = Enabled<LayoutGroup>(node);
    if (!group)
        return;
    // Children come first, because the group's own sizes are made from the answers of the groups
    // below it. The descent ends at a node without an enabled group; groups beneath that are roots
    // of their own.
    for (int i = 0; i < node.ChildCount(); ++i)
        Measure(node.Child(i), axis);
    group->Measure(axis);
}

void Arrange(Node& node, int axis) {
    // The node takes its own size before its group divides it among the children, and they are
    // final before the grandchildren are placed.
    if (SizeFitter* fitter = Enabled<SizeFitter>(node))
        fitter->Fit(axis);
    LayoutGroup* group = Enabled<LayoutGroup>(node);
    if (!group)
        return;
    group->Arrange(axis);
    for (int i = 0; i < node.ChildCount(); ++i)
        Arrange(node.Child(i), axis);
    // Noted after the descent, since a child's SizeFitter may still have resized it. Otherwise the
    // rebuild's own work would look like a change.
    group->NoteChildSizes();
}

}  // namespace

LayoutSizes LayoutSizes::Of(const Node& node, int axis) {
    const float min = Ask(node, &LayoutProvider::MinSize, axis);
    return {min, std::max(min, Ask(node, &LayoutProvider::PreferredSize, axis)),
            Ask(node, &LayoutProvider::FlexibleSize, axis)};
}

Layouts::Layouts() {
    Engine::Current().At(Phase::Layout).Add(nullptr, [this] { Flush(); });
    Engine::Current().WhenDue([this] {
        // A child that changes its own size need not mark anything, so the groups are asked as
        // well.
        const bool changed = std::ranges::any_of(_groups, &LayoutGroup::ChildSizesChanged);
        return _pending.empty() && !changed ? Never : 0.0;
    });
    The<Canvases>().onForceLayout.Add(nullptr, [this] { Flush(); });
    The<Canvases>().onLayoutDirty.Add(nullptr, [this](Node& node) { MarkDirty(node); });
}

void Layouts::MarkDirty(Node& node) {
    Node* root = &node;
    // Climbs as long as the parent has an enabled group: for a row in a column in a plain panel,
    // the column is the root.
    while (root->Parent() && Enabled<LayoutGroup>(*root->Parent()))
        root = root->Parent().Get();
    const bool laidOut = Enabled<LayoutGroup>(*root) || Enabled<SizeFitter>(*root);
    // The tree being rebuilt is not queued again by the resizes it causes, which would use up
    // every round.
    if (laidOut && _rebuilding != root && std::find(_pending.rbegin(), _pending.rend(), root) == _pending.rend())
        _pending.emplace_back(root);
}

void Layouts::Flush() {
    // A Flush called from within a rebuild does nothing; what was marked stays in _pending for the
    // outer loop or the next Flush.
    if (_rebuilding.WasSet())
        return;
    for (int round = 0; round < MostRounds; ++round) {
        for (const LayoutGroup* group : _groups)
            if (group->ChildSizesChanged())
                MarkDirty(group->Owner());
        if (_pending.empty())
            return;
        _batch.clear();
        // Swapped out, because rebuilding may add to _pending while the batch is being walked.
        // Outer roots go first, as they can resize inner ones.
        _batch.swap(_pending);
        std::ranges::sort(_batch, {}, DepthOf);
        for (const Ref<Node> root : _batch) {
            _rebuilding = root;
            // The reference is checked before each axis, since the first pass may have destroyed
            // the node.
            for (int axis = 0; axis < 2 && root; ++axis)
                Guarded(root.Get(), [&] {
                    Measure(*root, axis);
                    Arrange(*root, axis);
                });
            ++_rebuildCount;
        }
        _rebuilding = nullptr;
    }
}

void LayoutComponent::SetDirty() const {
    The<Layouts>().MarkDirty(Owner());
}

void LayoutElement::Describe(TypeBuilder<LayoutElement>& type) {
    type.Base<Component>()
        .Field("ignoreLayout", &LayoutElement::_ignoreLayout)
        .Field("minSize", &LayoutElement::_minSize)
        .Field("preferredSize", &LayoutElement::_preferredSize)
        .Field("flexibleSize", &LayoutElement::_flexibleSize);
}

void SizeFitter::Describe(TypeBuilder<SizeFitter>& type) {
    type.Base<Component>()
        .Field("horizontalFit", &SizeFitter::_horizontalFit)
        .Field("verticalFit", &SizeFitter::_verticalFit);
}

void SizeFitter::Fit(int axis) {
    const FitMode mode = axis == 0 ? _horizontalFit : _verticalFit;
    if (mode == FitMode::Unconstrained)
        return;
    // Reads sizes that Measure has stored for this axis, so it must run after it.
    const LayoutSizes asked = LayoutSizes::Of(Owner(), axis);
    Vec2 size = Owner().Size();
    size[axis] = mode == FitMode::MinSize ? asked.min : asked.preferred;
    Owner().SetSize(size);
}

}  // namespace engine
