#pragma once

#include <vector>

#include "engine/ui/Graphic.h"

namespace widgets {

/// Draws nothing, and passes the clipping that it gets on to graphics which the clip would not reach.
class ClipProxy : public engine::Graphic {
public:
    using ClipEvent = engine::Event<const engine::Rect&, bool>;

    static void Describe(engine::TypeBuilder<ClipProxy>& type);

    /// The proxy itself never raises these.
    ClipEvent& onCull() { return _OnCull; }
    ClipEvent& onSetClipRect() { return _OnSetClipRect; }

    void OnWake() override;
    void Cull(const engine::Rect& clipRect, bool valid) override;
    void SetClipRect(const engine::Rect& clipRect, bool valid) override;

protected:
    void OnPopulateMesh(engine::VertexList&) override {}

private:
    void Forward(void (Graphic::*call)(const engine::Rect&, bool), const engine::Rect& clipRect, bool valid);

    std::vector<engine::Ref<Graphic>> _manualMaskables;  ///< when empty, the graphics below the proxy
    std::vector<engine::Ref<Graphic>> _maskableList;
    ClipEvent _OnCull;
    ClipEvent _OnSetClipRect;
    bool _forwarding = false;
};

}  // namespace widgets
