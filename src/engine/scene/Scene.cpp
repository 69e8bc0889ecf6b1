/*
 * Swaps scenes, starts and ticks components, and destroys objects, mostly by queueing work and
 * doing it at a fixed point. Load only stores a template, which FinishLoading copies into new
 * roots. A component that has a start hook waits among the newcomers, and enters the tick lists
 * once it has started. Destroyed objects are ended and taken out of the tree, but stay in
 * _destroyed until ReleaseDestroyed, so that pointers held by a running hook or loop do not
 * dangle.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/scene/Template.h"

namespace engine {

void Scene::Load(const std::string& name) {
    // When this throws, a scene that was requested earlier stays pending under its own name.
    _next = The<Assets>().Load<Template>("scenes/" + name + ".json");
    _nextName = name;
}

void Scene::FinishLoading() {
    // Emptied before any hook runs, so that a Load called from one is kept for the next time.
    const std::shared_ptr<Template> next = std::exchange(_next, nullptr);
    if (!next)
        return;
    _name = _nextName;
    DestroyRoots([](const Node& root) { return !root._kept; });

    // The roots are copied and woken together, because they may refer to each other.
    const std::unique_ptr<Node> holder = next->Root().CopyTree(false);
    std::vector<Component*> components;
    for (std::unique_ptr<Node>& root : holder->_children) {
        // The holder dies at the end of this function, so the roots must not point back to it.
        root->_parent = nullptr;
        root->_origin = next;
        root->RefreshRect();
        _roots.emplace_back(std::move(root))->SpreadActive(components);
    }
    Node::WakeAndSettle(components);
    onLoaded(_name);
}

Ref<Node> Scene::Find(std::string_view path, Search search) const {
    const std::string_view name = path.substr(0, path.find('/'));
    // "Door/Handle" gives "Door" and "Handle". For "Door" alone the start is capped at 4, the
    // length of the path, which leaves an empty rest where substr would throw at 5.
    const std::string_view below = path.substr(std::min(name.size() + 1, path.size()));
    Ref<Node> found;
    Visit(search, [&](Node& node) {
        if (found || node.Name() != name)
            return;
        // A node of the right name without that path below it does not end the search; a later one
        // of the same name may still match.
        if (const Ref<Node> candidate = node.Find(below); candidate && (search == Search::All || candidate->IsActive()))
            found = candidate;
    });
    return found;
}

void Scene::Schedule(Component& component) {
    // No tick slots are given out yet: StartNewcomers calls this again after OnStart, when
    // _started is set.
    if (component._live && !component._started && component.Type().starts) {
        _newcomers.emplace_back(component);
        return;
    }
    for (int tick = 0; tick < TickCount; ++tick) {
        TickList& list = _ticks[tick];
        int& slot = component._tickSlots[tick];
        if (component._live && slot < 0 && component.Type().ticks[tick]) {
            slot = static_cast<int>(list.components.size());
            list.components.push_back(&component);
        } else if (!component._live && slot >= 0) {
            // The entry is blanked, not erased, because Run may be walking this list and the other
            // components know their slots by index.
            list.components[std::exchange(slot, -1)] = nullptr;
            list.hasGaps = true;
        }
    }
}

void Scene::StartNewcomers() {
    for (std::size_t i = 0; i < _newcomers.size(); ++i) {  // starting may bring more
        Component* component = _newcomers[i].Get();
        // A component that is not live is dropped with _started still false, so it can queue again
        // later. One that was queued twice starts once, as the exchange returns true the second
        // time.
        if (!component || !component->_live || std::exchange(component->_started, true))
            continue;
        Guarded(component, [component] { component->OnStart(); });
        Schedule(*component);
    }
    _newcomers.clear();
}

void Scene::Run(Tick tick) {
    StartNewcomers();
    const int index = static_cast<int>(tick);
    std::vector<Component*>& components = _ticks[index].components;
    // Slots are renumbered along with the list: after [A, null, C] is closed up, the slot of C
    // goes from 2 to 1. Gaps that appear during the pass below set the flag again.
    if (std::exchange(_ticks[index].hasGaps, false)) {
        std::erase(components, nullptr);
        for (std::size_t slot = 0; slot < components.size(); ++slot)
            components[slot]->_tickSlots[index] = static_cast<int>(slot);
    }

    constexpr std::array Hooks{&Component::OnFixedUpdate, &Component::OnUpdate, &Component::OnLateUpdate};
    // The count is taken beforehand, so a component that joins during the pass waits for the next
    // one. The list is indexed anew each time because it may grow and move.
    for (std::size_t slot = 0, count = components.size(); slot < count; ++slot)
        if (Component* component = components[slot])
            Guarded(component, [&] { (component->*Hooks[index])(); });
}

double Scene::SecondsToNextUpdate() const {
    // Pending work of any kind calls for a frame at once, whatever the components ask for.
    if (_next || !_newcomers.empty() || !_doomed.empty() || !_destroyed.empty())
        return 0;
    double due = Never;
    for (const TickList& list : _ticks)
        for (const Component* component : list.components) {
            if (component)
                due = std::min(due, component->SecondsToNextUpdate());
            if (due <= 0)
                return 0;
        }
    return due;
}

void Scene::Broadcast(const std::function<void(Component&)>& call) const {
    // The list is a snapshot of references, so a call may change the tree; each component is
    // checked again just before its turn.
    for (const Ref<Component> component : FindAll<Component>())
        if (component && component->Owner().IsActive())
            Guarded(component.Get(), [&] { call(*component); });
}

void Scene::DestroyRoots(const std::function<bool(const Node&)>& doomed) {
    std::vector<Ref<Object>> roots;
    // Collected first, because destroying a root changes _roots.
    for (const auto& root : _roots)
        if (doomed(*root))
            roots.emplace_back(*root);
    for (const Ref<Object> root : roots)
        DestroyNow(root);
}

void Scene::DestroyNode(Node& node) {
    // A hook may hang more nodes below a dying one; they go in the next round.
    for (std::vector<Component*> components;; components.clear()) {
        bool found = false;
        node.Visit(Search::All, [&](Node& each) {
            // Rounds go on until one finds neither a node that was not yet dying nor a component
            // that has not ended. The mark also makes DestroyNow pass over these nodes when a hook
            // asks for them again.
            found |= !std::exchange(each._dying, true);
            for (const auto& component : each._components)
                if (component->_life != Component::Life::Ended)
                    components.push_back(component.get());
        });
        if (!found && components.empty())
            break;
        node.RefreshActive();
        for (Component* component : components) {
            component->Settle();
            component->End();
        }
    }
    if (!node.IsAlive())  // a hook destroyed an ancestor
        return;

    node.Visit(Search::All, [](Node& each) {
        each.Retire();
        for (const auto& component : each._components)
            component->Retire();
    });
    // Read before Detach, which separates the node from its parent.
    Node* const parent = node._parent;
    _destroyed.push_back(node.Detach());
    node.ChildrenChanged(parent);
}

void Scene::DestroyComponent(Component& component) {
    component._dying = true;
    component.Settle();
    component.End();
    component.Retire();
    auto& components = component.Owner()._components;
    // Looked up only now, since the hooks above may have changed the list.
    const auto place = std::ranges::find(components, &component, &std::unique_ptr<Component>::get);
    _destroyed.push_back(std::move(*place));
    components.erase(place);
}

void Scene::FinishDestroying() {
    for (std::size_t i = 0; i < _doomed.size(); ++i)  // destroying may doom more
        DestroyNow(_doomed[i]);
    _doomed.clear();
}

void Scene::ReleaseDestroyed() {
    // The batch is moved out before it is cleared, so a destructor that adds to _destroyed fills a
    // fresh vector, which the next turn empties.
    while (!_destroyed.empty())
        std::exchange(_destroyed, {}).clear();
}

void Scene::Clear() {
    _next.reset();
    // A hook that asks for a single instance makes a new root on the way out; one that keeps doing so is cut short.
    for (int round = 0; round < 8 && !_roots.empty(); ++round)
        DestroyRoots([](const Node&) { return true; });
}

// Only queues the object; FinishDestroying does the work. Queueing it twice does no harm, because
// DestroyNow passes over what is already dying.
void Destroy(Ref<Object> object) {
    if (object)
        The<Scene>()._doomed.push_back(object);
}

void DestroyNow(Ref<Object> object) {
    Node* const node = object.As<Node>().Get();
    Component* const component = object.As<Component>().Get();
    if (!node && !component)
        return;
    if ((node ? *node : component->Owner()).IsInTemplate())
        Log(LogLevel::Error, "A template cannot be destroyed", object.Get());
    else if (node && !node->_dying)
        The<Scene>().DestroyNode(*node);
    else if (component && !component->_dying)
        The<Scene>().DestroyComponent(*component);
}

}  // namespace engine
