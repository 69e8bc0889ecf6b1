/*
 * Flies item icons over a UI layer for the orders panel. `WorldToAnchored` turns a node's centre
 * into a point of the layer and `CreateFlyImage` puts an icon there; both flight routines then
 * hand their images to `Fly`, which swells, moves and finally destroys them. The steps use
 * unscaled time, so slowing or pausing game time does not hold a flight up.
 */
#include "engine/core/Time.h"
#include "engine/ui/ScreenSpace.h"
#include "merge/Views.h"
#include "merge/orders/MergeOrdersView.h"

namespace merge {

using namespace engine;

namespace {

struct Flight {
    Ref<Node> image;
    Vec2 start;
    Vec2 end;
};

/// Reads the panel only before its first wait.
Routine Fly(const MergeOrdersView& panel, std::vector<Flight> flights) {
    // The floors keep the divisions below away from zero, and a peak under 1 counts as 1, so the
    // pop cannot shrink an icon.
    const float maxScale = std::max(panel.submitFlyPopMaxScale, 1.0f);
    const float popDur = std::max(panel.submitFlyPopDuration, 0.01f);
    const float dur = std::max(panel.submitMaterialFlyDuration, 0.01f);
    const auto place = [&flights](float way, float scale) {
        for (const Flight& flight : flights) {
            if (flight.image) {
                flight.image->SetAnchoredPosition(Lerp(flight.start, flight.end, way));
                flight.image->SetLocalScale(scale);
            }
        }
    };
    // The canvas may outlive the form, so a flight that is stopped takes its images along too.
    const ScopeExit remove([&flights] {
        for (const Flight& flight : flights)
            Destroy(flight.image);
    });

    for (float tPop = 0; tPop < popDur;) {
        tPop += The<Time>().UnscaledDelta();
        // With a pop of 0.08 s to 1.25 and frames of 0.02 s, the first step gives 1.0625 and the
        // fourth 1.25.
        place(0, Lerp(1.0f, maxScale, Clamp01(tPop / popDur)));
        co_await NextFrame();
    }
    for (float t = 0; t < dur;) {
        t += The<Time>().UnscaledDelta();
        const float way = MergeOrdersView::FlyEaseInOutCubic(t / dur);
        place(way, Lerp(maxScale, 1.0f, way));
        co_await NextFrame();
    }
}

}  // namespace

Vec2 MergeOrdersView::WorldToAnchored(const Node& layer, const Node& source, Ref<Camera> camera) {
    return ScreenToLocal(layer, WorldToScreen(source.WorldCenter(), camera), camera).value_or(Vec2());
}

Ref<Node> MergeOrdersView::CreateFlyImage(Ref<Node> layer, std::shared_ptr<Sprite> sprite, Vec2 point) {
    if (!layer || !sprite)
        return nullptr;
    return CreateFloatingIcon("OrderFly", *layer, std::move(sprite), DefaultIconSize, point)->Owner();
}

Routine MergeOrdersView::CoFlySingleIcon(Ref<Node> image, Vec2 start, Vec2 end) const {
    const std::vector<Flight> flights{{image, start, end}};
    if (image)
        co_await Fly(*this, flights);
}

Routine MergeOrdersView::CoFlyPair(Ref<Node> imageA, Ref<Node> imageB, Vec2 startA, Vec2 startB, Vec2 endA,
                                   Vec2 endB) const {
    const std::vector<Flight> flights{{imageA, startA, endA}, {imageB, startB, endB}};
    // A null image is skipped but does not shorten the flight, so the event still comes after the
    // full time; the single flight returns at once instead.
    co_await Fly(*this, flights);
    RaiseOrderFlightFinished();
}

}  // namespace merge
