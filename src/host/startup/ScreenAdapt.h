#pragma once

#include "engine/scene/Node.h"

namespace engine {
class Image;
}

namespace host {

/// The Android side's answer about the screen's insets, in pixels.
struct SafeAreaData {
    static void Fields(auto& self, auto visit) {
        visit("top", self.top);
        visit("bottom", self.bottom);
        visit("left", self.left);
        visit("right", self.right);
    }

    int top = 0, bottom = 0, left = 0, right = 0;
};

/// Moves a UI element down below the notch, and again by the main controller's `offsetPosY` whenever the scripts
/// announce their device-model data.
class ScreenAdapt final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ScreenAdapt>& type);

    /// Each call moves the element from where it is. A refresh leaves the notch out.
    void HandPosAdapt(bool configRefresh);
    void OnPhoneModelsLoadComplete();

    void OnWake() override;

    engine::Ref<engine::Node> rectTransform;  ///< its own node unless set
    int offsetPosX = 0;
    int offsetPosY = 0;

private:
    std::string LogPrefix() const;
    void Shift(float top);
};

/// Sizes a background image so that it covers the screen, whatever its shape.
class BgAdapt final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<BgAdapt>& type);

    void OnWake() override;

    engine::Ref<engine::Image> bg;
    /// When set, the image is scaled instead, making up for this node's scale.
    engine::Ref<engine::Node> rectTransform;
    bool scaleWidth = true;
    bool scaleHeight = true;

private:
    void Fit();
};

/// Fits the box collider of its node to the parent's rectangle.
class BoundaryCollider final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<BoundaryCollider>& type);

    void OnStart() override;

    bool widthMatching = false;
    bool heightMatching = false;
};

}  // namespace host
