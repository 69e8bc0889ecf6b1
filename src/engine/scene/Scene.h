#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class Template;

/// Owns the root nodes, and takes their components through the frame.
class Scene {
public:
    /// Replaces the scene by "scenes/<name>.json" at the start of the next frame. Throws when that cannot be read.
    void Load(const std::string& name);
    const std::string& Name() const { return _name; }

    int RootCount() const { return static_cast<int>(_roots.size()); }
    Node& RootAt(int index) const { return *_roots[index]; }
    /// The first node of that name anywhere; or, for "Name/Child", what lies at that path below one.
    Ref<Node> Find(std::string_view path, Search search = Search::Active) const;

    /// Every `T` of the scene, in the order of the hierarchy. Templates are not part of the scene.
    template <class T>
    std::vector<Ref<T>> FindAll(Search search = Search::Active) const {
        std::vector<Ref<T>> found;
        Visit(search, [&](Node& node) { node.Collect(found); });
        return found;
    }

    template <class T>
    Ref<T> FindFirst(Search search = Search::Active) const {
        const std::vector<Ref<T>> found = FindAll<T>(search);
        return found.empty() ? nullptr : found.front();
    }

    /// `Node::Visit` over all roots.
    template <class F>
    void Visit(Search search, F&& visit) const {
        for (const auto& root : _roots)
            if (search == Search::All || root->IsActive())
                root->Visit(search, visit);
    }

    /// Changes whenever a node appears, disappears or moves in the hierarchy, so that an order can be cached.
    std::uint64_t HierarchyVersion() const { return _hierarchyVersion; }

    /// Comes when the nodes of a scene have woken, before they start.
    Event<const std::string&> onLoaded;

private:
    friend class Component;
    friend class Engine;
    friend class Node;
    friend void Destroy(Ref<Object> object);
    friend void DestroyNow(Ref<Object> object);

    /// The components that take one kind of tick. One that leaves becomes a gap, closed before the next pass.
    struct TickList {
        std::vector<Component*> components;
        bool hasGaps = false;
    };

    void FinishLoading();
    void Schedule(Component& component);
    void StartNewcomers();
    void Run(Tick tick);
    /// See `Engine::SecondsToNextFrame`.
    double SecondsToNextUpdate() const;
    void Broadcast(const std::function<void(Component&)>& call) const;

    void DestroyRoots(const std::function<bool(const Node&)>& doomed);
    void DestroyNode(Node& node);
    void DestroyComponent(Component& component);
    void FinishDestroying();
    void ReleaseDestroyed();
    void Clear();

    Node::Owned _roots;
    std::string _name;
    std::string _nextName;
    std::shared_ptr<Template> _next;
    std::array<TickList, TickCount> _ticks;
    std::vector<Ref<Component>> _newcomers;
    std::vector<Ref<Object>> _doomed;
    std::vector<std::unique_ptr<Object>> _destroyed;
    std::uint64_t _hierarchyVersion = 0;
};

}  // namespace engine
