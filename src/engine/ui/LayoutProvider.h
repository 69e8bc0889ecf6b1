#pragma once

namespace engine {

/// A component that tells layouts how large its node wants to be. `axis` is 0 for the width and 1 for the height; a
/// height may depend on the node's current width. A negative answer leaves the question to the node's other providers.
class LayoutProvider {
public:
    virtual float MinSize(int /*axis*/) const { return 0; }
    virtual float PreferredSize(int axis) const = 0;
    virtual float FlexibleSize(int /*axis*/) const { return -1; }
    /// Among the providers of a node, the answers of the highest priority count.
    virtual int LayoutPriority() const { return 0; }

protected:
    ~LayoutProvider() = default;
};

}  // namespace engine
