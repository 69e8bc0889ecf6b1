#pragma once

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/render/ChangedArea.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace engine {

class Camera;

/// Turns the scene into pixels. Nothing is rasterised, and no GL context is made, until a window shows a frame or
/// somebody reads one.
class Renderer {
public:
    /// Within a pass the scenery is drawn first.
    enum class Stage { Scenery, Interface };
    /// Adds what the camera sees to the list. The camera is null for the overlay, whose world is the screen's pixels.
    using Collect = Event<const Camera*, DrawList&>;

    Collect& At(Stage stage) { return _stages[static_cast<int>(stage)]; }

    /// Does all of a frame's drawing that is not the GPU's.
    const DrawList& Record();
    /// Draws the scene as it is now into the window: only where it has changed, if the window keeps its pixels and
    /// is not `damaged`. False, with nothing drawn, when the window still shows the same, unless it is `damaged`.
    bool DrawToWindow(bool damaged);
    /// The scene as it is now, at the screen's size.
    std::shared_ptr<Texture> Capture();
    /// Lets the cameras draw, and fills the texture's pixels with the result.
    void ReadBack(RenderTexture& texture);

    /// Comes before a frame is read, so that changes since the last frame show in it.
    Event<> onBeforeRead;
    /// The last moment at which the scene may change; a `Collect` listener must leave it alone.
    Event<> onBeforeRecord;

private:
    void RecordPass(const Camera* camera, const DrawList::Pass& pass);

    Collect _stages[2];
    DrawList _list;
    DrawList _shown;  ///< only compared, never followed
    ChangedArea _changes;
    float _shownScale = 0;
    std::vector<const Camera*> _cameras;
};

}  // namespace engine
