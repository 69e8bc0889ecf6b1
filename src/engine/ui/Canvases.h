#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

class CanvasGroup;
class DrawList;
class RectClip;

/// Takes all canvases through the frame: it fits them to the screen in `Phase::Input`, rebuilds dirty meshes and clips
/// in `Phase::Draw`, and hands the graphics to the renderer in their order.
class Canvases {
public:
    struct Entry {
        Graphic* graphic;
        Canvas* canvas;  ///< the nearest above it
        int scope;
    };

    Canvases();

    /// The enabled graphics under enabled canvases, from back to front. Good until the scene changes.
    std::span<const Entry> DrawOrder();
    /// Fits the canvases, raises `onForceLayout` and rebuilds the meshes now, without waiting for the frame's end.
    void ForceUpdate();
    /// How many meshes have been built so far.
    std::int64_t RebuildCount() const { return _rebuildCount; }

    /// From back to front.
    std::vector<std::string> sortingLayers{"Default", "uiLayer"};
    /// The sizes that a graphic of this node asks of layouts may have changed.
    Event<Node&> onLayoutDirty;
    /// Pending layouts are wanted now.
    Event<> onForceLayout;

private:
    friend class Canvas;
    friend class CanvasGroup;
    friend class Graphic;
    friend class RectClip;

    /// A branch of the hierarchy in which the fading and the clipping are the same. Parents come before children.
    struct Scope {
        int parent = -1;
        CanvasGroup* group = nullptr;
        RectClip* clip = nullptr;
        bool escapesClips = false;
        Ref<Camera> camera;
        float alpha = 1;
        std::optional<Rect> clipRect;
    };

    /// The entries of one canvas that sorts by itself.
    struct Run {
        Canvas* canvas;
        std::size_t first = 0;
        std::size_t count = 0;
    };

    void InvalidateOrder() { _orderIsStale = true; }
    void FitAll();
    void Rebuild();
    void RefreshOrder();
    void FindSorters(Node& node, bool underCanvas);
    void Gather(Node& node, const Canvas& sorter, Canvas* canvas, int scope);
    int OpenScopes(Node& node, int scope);
    int InheritedScope(const Canvas& sorter);
    void UpdateScopes();
    void Collect(const Camera* camera, DrawList& list);

    std::vector<Canvas*> _canvases;
    std::vector<Ref<Graphic>> _dirty;
    std::vector<Ref<Graphic>> _rebuilding;
    std::vector<Entry> _entries;
    std::vector<Scope> _scopes;
    std::vector<Run> _runs;
    std::uint64_t _hierarchyVersion = 0;
    std::int64_t _rebuildCount = 0;
    bool _orderIsStale = true;
};

}  // namespace engine
