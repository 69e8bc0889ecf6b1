/*
 * Loads entities in coroutines, keeps the shown ones by number and tells their logic about each
 * stage. `Show` starts a job in `_loading`; `Load` makes the node from the asset, ends the job,
 * enters the entity in `_entities` and only then calls the logic. `Hide` takes the entry out first
 * and releases the node last. The logic's callbacks may call the service again, so the code looks
 * numbers up anew after a callback, or walks a copy of the map.
 */
#include "framework/services/Entities.h"

#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "framework/resources/Resources.h"

namespace framework {

using namespace engine;

Ref<Entity> EntityLogic::GetEntity() const {
    return Owner().Get<Entity>();
}

void EntityLogic::OnShow(const Value&) {
    // The flag is set before `SetVisible` here and cleared after it in `OnHide`, so an override of
    // `SetVisible` finds `IsAvailable` true both times.
    _available = true;
    SetVisible(true);
}

void EntityLogic::OnHide(bool, const Value&) {
    SetVisible(false);
    _available = false;
}

void EntityLogic::OnAttachTo(Entity& parent, const Value&) {
    Owner().SetParent(parent.Owner(), true);
}

void EntityLogic::OnDetachFrom(Entity&, const Value&) {
    if (Node& group = GetEntity()->Group()->Owner(); group.IsActive())  // nothing moves during a shutdown
        Owner().SetParent(group, true);
}

void EntityLogic::SetVisible(bool visible) {
    Owner().SetActive(visible);
}

void Entities::Describe(TypeBuilder<Entities>& type) {
    type.Base<Service>().Field("helper", &Entities::_helperType).Field("groups", &Entities::_groupNames);
}

void Entities::OnWake() {
    Service::OnWake();
    _helper = AddHelper<EntityHelper>(Owner(), "Helper", _helperType);
    for (const std::string& name : _groupNames)
        AddGroup(name);
}

void Entities::AddGroup(const std::string& name) {
    if (HasGroup(name))
        throw Error("There is an entity group named \"{}\" already", name);
    _groups[name] = Node::Create(name, Owner())->Add<EntityGroup>();
}

void Entities::Show(int number, const std::string& assetName, const std::string& group, Value userData) {
    if (!HasGroup(group))
        throw Error("There is no entity group named \"{}\"", group);
    if (Find(number) || IsLoading(number))
        throw Error("There is an entity {} already", number);
    // During a shutdown the arguments are still checked, but nothing starts to load, so callbacks
    // run by `OnDestroy` cannot bring in new entities.
    if (!_shuttingDown)
        _loading.Start(*this, number, assetName, Load(number, assetName, _groups[group], std::move(userData)));
}

// The parameters are taken by value because the coroutine outlives the call to `Show`; references
// to the caller's strings could dangle after the `co_await`.
Routine Entities::Load(int number, std::string assetName, Ref<EntityGroup> group, Value userData) {
    Entity* entity = nullptr;
    try {
        const std::shared_ptr<Asset> asset = co_await FindService<Resources>()->LoadAsset(assetName);
        const Value instance = _helper->InstantiateEntity(asset);
        if (!IsLoading(number)) {  // it was hidden while its components woke
            _helper->ReleaseEntity(asset, instance);
            co_return;
        }
        entity = _helper->CreateEntity(instance, *group, userData).Get();
        if (!entity)
            throw Error("{} is no entity", assetName);
        // Kept for `Hide`, which hands the asset back to the helper together with the node.
        entity->_asset = asset;
    } catch (const std::exception& error) {
        LogException(error, this);
    }
    // Success and failure both pass here. The job ends before `onFailed` is raised, so that a
    // listener may show the same number again without being told that it is in use.
    _loading.Finish(number);
    if (!entity) {
        onFailed(number, assetName);
        co_return;
    }
    entity->_number = number;
    entity->_assetName = std::move(assetName);
    entity->_group = group;
    entity->_logic = entity->Owner().GetOrAdd<EntityLogic>();
    // Entered before `OnInit`, so that the logic can already find or hide its own entity there.
    _entities[number] = entity;
    entity->Tell(&EntityLogic::OnInit, userData);
    // `OnInit` may hide the entity. `Find` then no longer returns it, and neither `OnShow` nor
    // `onShown` follows. Hiding it in `OnShow` likewise skips `onShown`.
    if (Find(number) == entity)
        entity->Tell(&EntityLogic::OnShow, userData);
    if (Find(number) == entity)
        onShown(entity);
}

void Entities::Hide(int number, const Value& userData) {
    // Taking the entry out at once makes a second `Hide` of this number from a callback return
    // early. `Cancel` stands first in the condition below so that it runs even without an entry.
    const auto entry = _entities.extract(number);
    if (_loading.Cancel(number) || !entry || !entry.mapped())
        return;
    Entity& entity = *entry.mapped();
    // The copy is needed because the nested calls remove entries. If 3 hangs below 2 and 2 below
    // 1, `Hide(1)` finishes 3, then 2, then 1, so a parent can still be told that its child has
    // left.
    for (const auto& [each, child] : std::map(_entities))
        if (child && child->_parent == &entity)
            Hide(each, userData);
    Unhook(entity, userData);
    entity.Tell(&EntityLogic::OnHide, _shuttingDown, userData);
    entity.Tell(&EntityLogic::OnRecycle);
    _helper->ReleaseEntity(std::exchange(entity._asset, nullptr), &entity.Owner());
}

void Entities::HideAllShown() {
    // Hiding a parent also hides its children; their numbers come up again in this copy, and
    // `Hide` ignores them.
    for (const auto& [number, entity] : std::map(_entities))
        Hide(number);
}

void Entities::Attach(int child, int parent, const Value& userData) {
    // Runs before the lookups because its callbacks may hide either entity. The child has
    // therefore left its former parent even when the check below throws.
    Detach(child, userData);
    Entity* const lower = Find(child).Get();
    Entity* const upper = Find(parent).Get();
    if (!lower || !upper || upper->Owner().IsWithin(lower->Owner()))
        throw Error("The entity {} cannot be attached to {}", child, parent);
    lower->_parent = upper;
    upper->Tell(&EntityLogic::OnAttached, *lower, userData);
    lower->Tell(&EntityLogic::OnAttachTo, *upper, userData);
}

void Entities::Detach(int child, const Value& userData) {
    if (const Ref<Entity> entity = Find(child))
        Unhook(*entity, userData);
}

void Entities::Unhook(Entity& child, const Value& userData) {
    // The link is cleared before the callbacks, so a `Detach` made from one of them finds no
    // parent and reports nothing twice.
    if (Entity* parent = std::exchange(child._parent, nullptr).Get()) {
        parent->Tell(&EntityLogic::OnDetached, child, userData);
        child.Tell(&EntityLogic::OnDetachFrom, *parent, userData);
    }
}

Ref<Entity> Entities::Find(int number) const {
    const auto found = _entities.find(number);
    return found == _entities.end() ? nullptr : found->second;
}

void Entities::OnUpdate() {
    const Time& time = The<Time>();
    for (auto next = _entities.begin(); next != _entities.end();) {  // by number, because one may hide any other
        const auto [number, entity] = *next;
        if (entity)
            entity->Tell(&EntityLogic::OnEntityUpdate, time.Delta(), time.UnscaledDelta());
        // Works even when the current entry is gone. With 1, 4 and 7 shown, if 4 hides itself and
        // 7, the search above 4 ends the loop.
        next = _entities.upper_bound(number);
    }
}

double Entities::SecondsToNextUpdate() const {
    double due = Never;
    for (const auto& [number, entity] : _entities)
        if (entity && entity->_logic)
            due = std::min(due, entity->_logic->SecondsToNextEntityUpdate());
    return due;
}

void Entities::OnDestroy() {
    // Set before anything is hidden, because `Show` and `OnHide` depend on it.
    _shuttingDown = true;
    HideAllLoading();
    HideAllShown();
}

}  // namespace framework
