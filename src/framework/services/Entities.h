#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "framework/services/Jobs.h"
#include "framework/services/Service.h"

namespace framework {

class Entity;

/// The game's side of an entity. The framework's own handling shows and hides its node, and hangs it below its parent.
class EntityLogic : public engine::Component {
public:
    engine::Ref<Entity> GetEntity() const;
    /// True from being shown until being hidden.
    bool IsAvailable() const { return _available; }

    virtual void OnInit(const engine::Value& /*userData*/) {}
    virtual void OnRecycle() {}
    virtual void OnShow(const engine::Value& userData);
    virtual void OnHide(bool shuttingDown, const engine::Value& userData);
    virtual void OnAttached(Entity& /*child*/, const engine::Value& /*userData*/) {}
    virtual void OnDetached(Entity& /*child*/, const engine::Value& /*userData*/) {}
    virtual void OnAttachTo(Entity& parent, const engine::Value& userData);
    virtual void OnDetachFrom(Entity& parent, const engine::Value& userData);
    /// Every frame while the entity is shown.
    virtual void OnEntityUpdate(float /*elapsed*/, float /*realElapsed*/) {}
    /// Seconds of the unscaled clock until `OnEntityUpdate` next has work, as `Component::SecondsToNextUpdate` says.
    virtual double SecondsToNextEntityUpdate() const { return 0; }
    virtual void SetVisible(bool visible);

private:
    bool _available = false;
};

/// Stands for a group of entities in the scene.
class EntityGroup final : public engine::Component {};

/// The framework's side of an entity.
class Entity final : public engine::Component {
public:
    int Number() const { return _number; }
    const std::string& AssetName() const { return _assetName; }
    engine::Ref<EntityGroup> Group() const { return _group; }
    engine::Ref<EntityLogic> Logic() const { return _logic; }

private:
    friend class Entities;

    /// Calls the logic while it exists. An exception ends only that call.
    template <class... Parameters, class... Arguments>
    void Tell(void (EntityLogic::*step)(Parameters...), Arguments&&... arguments) {
        if (EntityLogic* logic = _logic.Get())
            engine::Guarded(logic, [&] { (logic->*step)(arguments...); });
    }

    int _number = 0;
    std::string _assetName;
    std::shared_ptr<engine::Asset> _asset;
    engine::Ref<EntityGroup> _group;
    engine::Ref<EntityLogic> _logic;
    engine::Ref<Entity> _parent;
};

/// Makes and releases the nodes of entities.
class EntityHelper : public engine::Component {
public:
    virtual engine::Value InstantiateEntity(const std::shared_ptr<engine::Asset>& asset) = 0;
    virtual engine::Ref<Entity> CreateEntity(const engine::Value& instance, EntityGroup& group,
                                             const engine::Value& userData) = 0;
    virtual void ReleaseEntity(const std::shared_ptr<engine::Asset>& asset, const engine::Value& instance) = 0;
};

/// Shows things of the game world from the resources, in groups, under numbers that the caller chooses.
class Entities final : public Service {
public:
    static void Describe(engine::TypeBuilder<Entities>& type);

    void AddGroup(const std::string& name);
    bool HasGroup(const std::string& name) const { return _groups.contains(name); }

    /// The entity appears when its asset has loaded. Throws for an unknown group or a number in use.
    void Show(int number, const std::string& assetName, const std::string& group, engine::Value userData = {});
    /// Hides its children first. Also ends an entity's loading; one that is gone is ignored.
    void Hide(int number, const engine::Value& userData = {});
    void HideAllLoading() { _loading.CancelAll(); }
    void HideAllShown();
    /// Throws unless both are shown, and the parent is not the child or below it.
    void Attach(int child, int parent, const engine::Value& userData = {});
    void Detach(int child, const engine::Value& userData = {});

    engine::Ref<Entity> Find(int number) const;
    bool IsLoading(int number) const { return _loading.Has(number); }

    void OnWake() override;
    void OnUpdate() override;
    double SecondsToNextUpdate() const override;
    void OnDestroy() override;

    engine::Event<engine::Ref<Entity>> onShown;
    /// With the entity's number and asset name.
    engine::Event<int, const std::string&> onFailed;

private:
    engine::Routine Load(int number, std::string assetName, engine::Ref<EntityGroup> group, engine::Value userData);
    void Unhook(Entity& child, const engine::Value& userData);

    std::string _helperType;
    std::vector<std::string> _groupNames;
    engine::Ref<EntityHelper> _helper;
    std::map<std::string, engine::Ref<EntityGroup>> _groups;
    std::map<int, engine::Ref<Entity>> _entities;
    Jobs _loading;
    bool _shuttingDown = false;
};

}  // namespace framework
