/*
 * Flattens the scene into a list of graphics that can be drawn from back to front. A walk over the
 * hierarchy records each graphic with its scope (fading and clipping) and its run (the canvas that
 * sorts it), and then whole runs are sorted. Rebuild builds dirty meshes, refreshing the order
 * around each round, and finally works out alphas and clip rectangles. Collect only reads these
 * results. Entries, scopes and runs refer to each other by index, so they are cleared and refilled
 * together.
 */
#include "engine/ui/Canvases.h"

#include <tuple>

#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectClip.h"
#include "engine/ui/ScreenSpace.h"

namespace engine {
namespace {

/// Building a mesh may dirty others, as a text does with its inline images. What is dirty after so many rounds waits.
constexpr int MostRounds = 4;

// Rectangles that do not meet give an empty one instead of an inverted one. On one axis, 0 to 10
// and 20 to 30 give a minimum of 20 and a maximum raised from 10 to 20.
Rect Intersection(const Rect& a, const Rect& b) {
    const Vec2 min = glm::max(a.Min(), b.Min());
    return Rect::Between(min, glm::max(min, glm::min(a.Max(), b.Max())));
}

bool IsSeenBy(const Canvas& root, const Camera* camera) {
    if (camera && !camera->Sees(root.Owner().Layer()))
        return false;
    // A null camera stands for the pass without one. World canvases are left out of it, while the
    // others are drawn only in the pass of their own event camera, which may be null too.
    return root.Mode() == RenderMode::World ? camera != nullptr : root.EventCamera() == camera;
}

/// The enabled components of a node that take part in drawing.
struct Drawing {
    explicit Drawing(const Node& node) {
        // The first component of each type wins. A component ends the chain at the slot it fills,
        // and a filled slot passes it on to the next.
        for (int i = 0; i < node.ComponentCount(); ++i)
            if (Component& each = node.ComponentAt(i); each.IsActiveAndEnabled())
                Take(graphic, each) || Take(canvas, each) || Take(group, each) || Take(clip, each);
    }

    template <class T>
    static bool Take(T*& slot, Component& component) {
        return !slot && (slot = dynamic_cast<T*>(&component)) != nullptr;
    }

    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    CanvasGroup* group = nullptr;
    RectClip* clip = nullptr;
};

}  // namespace

Canvases::Canvases() {
    Engine::Current().At(Phase::Input).Add(nullptr, [this] { FitAll(); });
    Engine::Current().At(Phase::Draw).Add(nullptr, [this] { Rebuild(); });
    Engine::Current().WhenDue(
        [this] { return IsOrderStale() || !_scopesAreFresh || !_dirty.empty() || _glyphsAreStale ? 0.0 : Never; });
    The<Screen>().onResized.Add(nullptr, [this] { FitAll(); });
    Renderer& renderer = The<Renderer>();
    renderer.onBeforeRead.Add(nullptr, [this] { ForceUpdate(); });
    // Routines that wait for the frame's end may have changed the scene since the meshes were rebuilt.
    renderer.onBeforeRecord.Add(nullptr, [this] {
        // Without this check every recording would repeat the whole rebuild, even when nothing
        // changed after the draw phase.
        if (IsOrderStale() || !_scopesAreFresh || !_dirty.empty())
            Rebuild();
    });
    renderer.At(Renderer::Stage::Interface).Add(nullptr, [this](const Camera* camera, DrawList& list) {
        Collect(camera, list);
    });
}

std::span<const Canvases::Entry> Canvases::DrawOrder() {
    RefreshOrder();
    return _entries;
}

void Canvases::ForceUpdate() {
    // Fitting comes first so that layouts work with the final canvas sizes, and meshes come last
    // so that they include what the layouts changed.
    FitAll();
    onForceLayout();
    Rebuild();
}

void Canvases::FitAll() {
    // Resizing calls components, which may enable or disable canvases.
    for (std::size_t i = 0; i < _canvases.size(); ++i)  // NOLINT(modernize-loop-convert)
        _canvases[i]->Fit();
}

void Canvases::Rebuild() {
    // The list is filled only while RebuildMeshes walks it. A nested call that went on would swap
    // the list under that loop.
    if (!_rebuilding.empty())
        return;  // asked for by a graphic that is being rebuilt
    FitAll();    // cameras may have moved
    RefreshOrder();
    for (int round = 0; round < MostRounds && (_glyphsAreStale || !_dirty.empty()); ++round) {
        RebuildMeshes();
        // A rebuild may change the hierarchy, and UpdateScopes needs entries that match it.
        // Whatever is still dirty after the last round stays in the list for the next call.
        RefreshOrder();
    }
    UpdateScopes();
}

void Canvases::RebuildMeshes() {
    // Cleared before the meshes are built, so that glyphs going stale during this round cause
    // another one.
    if (std::exchange(_glyphsAreStale, false))
        for (const Ref<Graphic> graphic : The<Scene>().FindAll<Graphic>())
            if (graphic && graphic->_drawsGlyphs)
                graphic->SetVerticesDirty();

    // After the swap, graphics dirtied by a rebuild land in the other list, and the one being
    // walked does not change.
    _rebuilding.swap(_dirty);
    for (const Ref<Graphic> graphic : _rebuilding) {
        if (!graphic)
            continue;
        // Cleared before Rebuild, which may mark the graphic dirty again; clearing it afterwards
        // would lose that mark. An inactive graphic loses its mark without being built.
        graphic->_dirty = false;
        if (graphic->IsActiveAndEnabled()) {
            ++_rebuildCount;
            graphic->Rebuild();
        }
    }
    _rebuilding.clear();
}

bool Canvases::IsOrderStale() const {
    return _orderIsStale || _hierarchyVersion != The<Scene>().HierarchyVersion();
}

void Canvases::RefreshOrder() {
    if (!IsOrderStale())
        return;
    const Scene& scene = The<Scene>();
    // Reset before any component is called, so that an invalidation raised further down survives
    // until the next refresh.
    _orderIsStale = false;
    _scopesAreFresh = false;
    _hierarchyVersion = scene.HierarchyVersion();
    _entries.clear();
    _runs.clear();
    // Scope 0 is the root of all others: no group, no clip, alpha 1. The empty place given to
    // Gather below refers to it.
    _scopes.assign(1, {});
    for (int i = 0; i < scene.RootCount(); ++i)
        Gather(scene.RootAt(i), {});
    SortRuns();

    const Canvas* canvas = nullptr;
    float scale = 1;
    Ref<Camera> camera;
    for (const Entry& entry : _entries) {
        // Scale and camera are looked up only where the canvas differs from that of the entry
        // before.
        if (std::exchange(canvas, entry.canvas) != entry.canvas) {
            scale = canvas->ScaleFactor();
            camera = canvas->EventCamera();
        }
        entry.graphic->JoinCanvas(scale, camera, _scopes[entry.scope].clipped);
    }
}

// Takes `place` by value, so what a node changes in it reaches its own subtree but not its
// siblings. An inactive node leaves out everything below it.
void Canvases::Gather(const Node& node, Entry place) {
    if (!node.IsActive())
        return;
    const auto open = [&](Scope scope) {
        scope.parent = std::exchange(place.scope, static_cast<int>(_scopes.size()));
        scope.clipped = scope.clip || (!scope.escapesClips && _scopes[scope.parent].clipped);
        _scopes.push_back(scope);
    };

    const Drawing found(node);
    // A run starts at the outermost canvas of a branch and at each nested one that overrides
    // sorting. Other nested canvases stay in the surrounding run.
    const bool sorts = found.canvas && (!place.canvas || found.canvas->OverridesSorting());
    if (sorts) {
        const Canvas* root = place.canvas ? _runs[place.run].root : found.canvas;
        place.run = static_cast<int>(_runs.size());
        _runs.push_back({found.canvas, root, place.run});
    }
    if (found.canvas)
        place.canvas = found.canvas;
    // A sorting canvas gets a scope even without a group, because it drops the clipping from
    // above. Fading is still inherited.
    if (sorts || found.group)
        open({.group = found.group, .escapesClips = sorts});
    if (found.graphic && place.canvas) {
        place.graphic = found.graphic;
        _entries.push_back(place);
        ++_runs[place.run].count;
    }
    // Opened after the node's own graphic was recorded, so the clip applies to the children only.
    if (found.clip && place.canvas)
        open({.clip = found.clip, .canvas = place.canvas});
    for (int i = 0; i < node.ChildCount(); ++i)
        Gather(node.Child(i), place);
}

void Canvases::SortRuns() {
    const auto key = [this](const Run& run) {
        const Ref<Camera> camera = run.root->EventCamera();
        const auto layer = std::ranges::find(sortingLayers, run.canvas->SortingLayer());
        // False sorts before true, so canvases with a camera lie behind those without. An unknown
        // sorting layer counts as the first. The place in the hierarchy breaks ties, which makes
        // every key unique and an unstable sort sufficient.
        return std::tuple(!camera, camera ? camera->depth : 0,
                          layer == sortingLayers.end() ? 0 : layer - sortingLayers.begin(), run.canvas->SortingOrder(),
                          run.found);
    };
    std::ranges::sort(_runs, {}, key);

    std::vector<std::size_t> next(_runs.size());
    std::size_t first = 0;
    // Gives each run its block of entries. If run 1 with 3 entries sorts before run 0 with 2, run
    // 1 starts at 0 and run 0 at 3, so entries of runs 0, 1, 1, 1, 0 move to places 3, 0, 1, 2, 4.
    for (Run& run : _runs) {
        next[run.found] = run.first = first;
        first += run.count;
    }
    // Reads from a copy because the places written may hold entries not yet moved. Within a run
    // the hierarchy's order is kept.
    for (const Entry& entry : std::vector(_entries))
        _entries[next[entry.run]++] = entry;
}

void Canvases::UpdateScopes() {
    _scopesAreFresh = true;
    bool anyClip = false;
    // One forward pass is enough, as a parent's values are final before its children read them.
    // Scope 0 keeps its defaults.
    for (Scope& scope : std::span(_scopes).subspan(1)) {
        const Scope& parent = _scopes[scope.parent];
        // A group of alpha 0.5 inside another of 0.5 gives 0.25, or 0.5 if it ignores its parents.
        scope.alpha = scope.group && scope.group->ignoreParentGroups ? 1 : parent.alpha;
        if (scope.group)
            scope.alpha *= scope.group->Alpha();
        scope.clipRect = scope.escapesClips ? std::nullopt : parent.clipRect;
        if (scope.clip) {
            const Node& node = scope.clip->Owner();
            const Rect own = ScreenBounds(node, node.LocalRect(), scope.canvas->EventCamera());
            scope.clipRect = scope.clipRect ? Intersection(*scope.clipRect, own) : own;
            anyClip = true;
        }
    }
    // Without any clip no scope has a rectangle, so the walk over the entries can be spared.
    if (!anyClip)
        return;
    for (const Entry& entry : _entries) {
        if (const std::optional<Rect>& rect = _scopes[entry.scope].clipRect) {
            entry.graphic->SetClipRect(*rect, entry.graphic->maskable);
            entry.graphic->Cull(*rect, entry.graphic->maskable);
        }
    }
}

void Canvases::Collect(const Camera* camera, DrawList& list) {
    // The alpha is handed over at drawing time, which is why fading rebuilds no mesh.
    for (const Run& run : _runs)
        if (IsSeenBy(*run.root, camera))
            for (const Entry& entry : std::span(_entries).subspan(run.first, run.count))
                entry.graphic->Draw(list, _scopes[entry.scope].alpha, !camera);
}

}  // namespace engine
