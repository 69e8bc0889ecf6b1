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
        int run;
    };

    Canvases();

    /// The enabled graphics under enabled canvases, from back to front. Good until the scene changes.
    std::span<const Entry> DrawOrder();
    /// Has the order, and each graphic's canvas, groups and clips, worked out again when they are next needed.
    void InvalidateOrder() { _orderIsStale = true; }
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
    friend class GlyphAtlas;
    friend class Graphic;

    /// A branch of the hierarchy in which the fading and the clipping are the same. Parents come before children.
    struct Scope {
        int parent = -1;
        CanvasGroup* group = nullptr;
        RectClip* clip = nullptr;
        bool escapesClips = false;
        bool clipped = false;
        Canvas* canvas = nullptr;
        float alpha = 1;
        std::optional<Rect> clipRect;
    };

    /// The entries of one canvas that sorts by itself.
    struct Run {
        Canvas* canvas;
        const Canvas* root;
        int found = 0;  ///< its place in the hierarchy's order, which is what `Entry::run` holds
        std::size_t first = 0;
        std::size_t count = 0;
    };

    void FitAll();
    void Rebuild();
    void RebuildMeshes();
    bool IsOrderStale() const;
    void RefreshOrder();
    /// `place` is what a graphic on the node's parent would get.
    void Gather(const Node& node, Entry place);
    void SortRuns();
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
    bool _scopesAreFresh = false;
    bool _glyphsAreStale = false;
};

}  // namespace engine
