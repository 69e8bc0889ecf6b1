#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/LayoutProvider.h"

namespace engine {

class LayoutGroup;

/// What a node asks of layouts along one axis.
struct LayoutSizes {
    /// The answers of the node's enabled `LayoutProvider`s.
    static LayoutSizes Of(const Node& node, int axis);

    float min = 0;
    float preferred = 0;
    float flexible = 0;  ///< its weight when spare room is shared out
};

/// Rebuilds the layouts that have changed, once a frame before drawing: first all widths, then all heights.
class Layouts {
public:
    Layouts();

    /// The node's size, or what it asks for, may have changed.
    void MarkDirty(Node& node);
    /// Rebuilds what is pending now.
    void Flush();
    /// How many trees of layouts have been rebuilt so far.
    std::int64_t RebuildCount() const { return _rebuildCount; }

private:
    friend class LayoutGroup;

    std::vector<LayoutGroup*> _groups;
    std::vector<Ref<Node>> _pending;
    std::vector<Ref<Node>> _batch;
    Ref<Node> _rebuilding;
    std::int64_t _rebuildCount = 0;
};

/// The base of the components that take part in layouts.
class LayoutComponent : public Component {
public:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }

protected:
    void SetDirty() const;

    template <class T>
    void Change(T& field, std::type_identity_t<T> value) {
        if (std::exchange(field, value) != value)
            SetDirty();
    }
};

/// Overrides the sizes that its node asks for, where its own are not negative, or takes the node out of its group.
class LayoutElement final : public LayoutComponent, public LayoutProvider {
public:
    static void Describe(TypeBuilder<LayoutElement>& type);

    bool IgnoresLayout() const { return _ignoreLayout; }
    void SetIgnoreLayout(bool ignore) { Change(_ignoreLayout, ignore); }

    float MinSize(int axis) const override { return _minSize[axis]; }
    float PreferredSize(int axis) const override { return _preferredSize[axis]; }
    float FlexibleSize(int axis) const override { return _flexibleSize[axis]; }
    int LayoutPriority() const override { return 1; }

private:
    Vec2 _minSize{-1};
    Vec2 _preferredSize{-1};
    Vec2 _flexibleSize{-1};
    bool _ignoreLayout = false;
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };
constexpr std::string_view EnumNames(FitMode) {
    return "Unconstrained MinSize PreferredSize";
}

/// Gives its node the size that the node asks for.
class SizeFitter final : public LayoutComponent {
public:
    static void Describe(TypeBuilder<SizeFitter>& type);

    void Fit(int axis);
    void OnResized() override { SetDirty(); }

private:
    FitMode _horizontalFit = FitMode::Unconstrained;
    FitMode _verticalFit = FitMode::Unconstrained;
};

}  // namespace engine
