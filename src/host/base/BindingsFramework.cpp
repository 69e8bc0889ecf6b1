/*
 * Makes the framework's services usable from Lua, among them events, web requests, stores,
 * resources, scenes, forms, entities and sounds. `detail::BindFramework` runs six functions, one
 * for each group, over one Lua state. A member that suits scripts as it is gets bound by its
 * address. A lambda or a helper stands in where an argument may be left out, where a value has to
 * be converted or where overloads must be told apart.
 */
#include "binding/Class.h"
#include "binding/ScriptRoutines.h"
#include "engine/net/Url.h"
#include "engine/scene/Node.h"
#include "framework/resources/Resources.h"
#include "framework/services/Core.h"
#include "framework/services/Entities.h"
#include "framework/services/Forms.h"
#include "framework/services/Procedures.h"
#include "framework/services/Scenes.h"
#include "framework/services/Sounds.h"
#include "framework/services/Stores.h"
#include "framework/services/Transfers.h"
#include "host/Module.h"
#include "host/base/ProjectSetting.h"

namespace host {
namespace {

using namespace binding;
using namespace framework;
using engine::Component;
using engine::Ref;
using engine::Value;
using Name = const std::string&;
using UserData = std::optional<Value>;
using Fade = std::optional<float>;

// Default arguments are not part of a C++ function's type, so a binding made from its address
// can't know them. Optional parameters are filled in by hand instead, and here a missing one
// becomes an empty `Value`.
Value OrNull(const UserData& value) {
    return value.value_or(Value());
}

void Subscribe(EventBus& events, int id, const LuaFunction& handler) {
    // Refused now, because a missing handler would otherwise go unnoticed until an event fired,
    // far from the call that passed it.
    if (!handler)
        throw BadArgument("expected a function, got nil");
    // Holds its own copy of the handler, because the bus calls it long after `Subscribe` has
    // returned.
    const auto call = [handler](const Value& sender, const EventBus::Args& args) { handler.Call({sender, args}); };
    // The closure is new on each call and can't be compared, so an id made from the Lua function
    // stands for it. `Unsubscribe` works out the id in the same way, so a script has to keep the
    // function that it subscribed and pass that one, not a new one with the same body.
    events.Subscribe(id, nullptr, call, ScriptEvent::IdOf(handler));
}

void BindCore(LuaState& lua) {
    Class<Core>(lua, "Framework.Core").Base<Component>().Field<&Core::editorResourceMode>("editorResourceMode");
    Class<Procedures>(lua, "Framework.Procedures").Base<Component>().Property<&Procedures::CurrentName>("current");
    Class<StateMachines>(lua, "Framework.StateMachines")
        .Base<Component>()
        .Method("Has", [](StateMachines& self, Name name) { return self.Find(name) != nullptr; });

    Class<EventArgs>(lua, "Framework.EventArgs").Property<&EventArgs::Id>("Id").Method<&EventArgs::Clear>("Clear");
    Class<EventBus>(lua, "Framework.EventBus")
        .Base<Component>()
        .Method<&Subscribe>("Subscribe")
        .Method("Unsubscribe", [](EventBus& self, int id,
                                  const LuaFunction& handler) { self.Unsubscribe(id, ScriptEvent::IdOf(handler)); })
        .Method<&EventBus::Count>("Count")
        .Method<&EventBus::Fire>("Fire")
        .Method<&EventBus::FireNow>("FireNow");

    Class<WebRequests>(lua, "Framework.WebRequests")
        .Base<Component>()
        .Method<&WebRequests::Get>("Get")
        .Method<&WebRequests::Post>("Post")
        .Method<&WebRequests::Cancel>("Cancel")
        .Field<&WebRequests::timeout>("timeout");
    Class<Downloads>(lua, "Framework.Downloads")
        .Base<Component>()
        .Method("Add",
                [](Downloads& self, Name url, Name path, TransferCallback done,
                   std::optional<Downloads::Progress> progress) {
                    // Without a progress callback `Add` gets an empty function, while `done` has
                    // to be given.
                    return self.Add(url, path, std::move(done), progress.value_or(nullptr));
                })
        .Method<&Downloads::Cancel>("Cancel");
    // A table of free functions with no object behind it. Two go by other names in scripts:
    // `FileAddress` is `Url.OfFile`, and `VersionRecordOrigin` is `Url.OfVersionRecord`.
    Class<>(lua, "Url")
        .Function<&engine::IsLoopback>("IsLoopback")
        .Function<&engine::IsTamperProof>("IsTamperProof")
        .Function<&engine::KeepsTrust>("KeepsTrust")
        .Function<&engine::FileAddress>("OfFile")
        .Function<&VersionRecordOrigin>("OfVersionRecord");
}

void BindStores(LuaState& lua) {
    // What a script sets passes through `ToData`, here and in `SettingStore`, so the store is
    // given the converted value and not the script's own. `DataTables` and `Localization` name
    // this class as their base and so need no bindings of their own for its methods.
    Class<NamedValues>(lua, "Framework.NamedValues")
        .Base<Component>()
        .Method<&NamedValues::Has>("Has")
        .Method<&NamedValues::Get>("Get")
        .Method("Set", [](NamedValues& self, Name name, const Value& value) { self.Set(name, ToData(value)); })
        .Method<&NamedValues::Remove>("Remove")
        .Method<&NamedValues::Clear>("Clear")
        .Method<&NamedValues::Read>("Read")
        .Property<&NamedValues::Count>("count");
    Class<DataTables>(lua, "Framework.DataTables").Base<NamedValues>().Method<&DataTables::Row>("Row");
    Class<Localization>(lua, "Framework.Localization")
        .Base<NamedValues>()
        .Method<&Localization::Text>("Text")
        .Field<&Localization::language>("language");
    Class<Diagnostics>(lua, "Framework.Diagnostics")
        .Base<Component>()
        .Property<&Diagnostics::FramesPerSecond>("framesPerSecond")
        .Property<&Diagnostics::ObjectCount>("objectCount");
    Class<Pools>(lua, "Framework.Pools")
        .Base<Component>()
        .Method<&Pools::Put>("Put")
        .Method<&Pools::Take>("Take")
        .Method<&Pools::Clear>("Clear");
    // `Get` can be called with a name alone, and the fallback is then an empty `Value`. `Save` is
    // a step of its own, which the binding of `Set` does not take.
    Class<SettingStore>(lua, "Framework.SettingStore")
        .Base<Component>()
        .Method("Get",
                [](SettingStore& self, Name name, UserData fallback) { return self.Get(name, OrNull(fallback)); })
        .Method("Set", [](SettingStore& self, Name name, const Value& value) { self.Set(name, ToData(value)); })
        .Method<&SettingStore::Has>("Has")
        .Method<&SettingStore::Remove>("Remove")
        .Method<&SettingStore::Save>("Save");
    Class<FileStore>(lua, "Framework.FileStore")
        .Base<Component>()
        .Method<&FileStore::Has>("Has")
        .Method<&FileStore::Read>("Read")
        .Method<&FileStore::Write>("Write")
        .Method<&FileStore::Remove>("Remove");
}

void BindResources(LuaState& lua) {
    using OnLoaded = std::function<void(Resources::AssetHandle)>;
    using OnFailed = std::optional<std::function<void(Name)>>;
    using Type = std::optional<const engine::TypeInfo*>;

    Enum<ResourceMode>(lua, "Framework.ResourceMode");
    Class<ResourceEvent>(lua, "Framework.ResourceEvent")
        .Base<EventArgs>()
        .ReadOnly<&ResourceEvent::name>("name")
        .ReadOnly<&ResourceEvent::currentLength>("currentLength")
        .ReadOnly<&ResourceEvent::error>("error");
    // Shares its name with the class above, so scripts find the kinds and the event's members in
    // one place.
    Enum<ResourceEvent::Kind>(lua, "Framework.ResourceEvent");

    // `InitResources` is bound twice, so a script may pass a callback alone, or a mode as a plain
    // number and then the callback. `mode` can be read but not assigned, unlike the fields at the
    // end of the list.
    Class<Resources>(lua, "Framework.Resources")
        .Base<Component>()
        .ReadOnly<&Resources::mode>("mode")
        .Method("LoadAsset",
                [](Resources& self, Name name, OnLoaded loaded, OnFailed failed) {
                    // This binding takes no type from the script and passes null for it. A missing
                    // failure callback becomes an empty function.
                    self.LoadAsset(name, nullptr, std::move(loaded), failed.value_or(nullptr));
                })
        .Method<&Resources::HasAsset>("HasAsset")
        .Method<&Resources::UnloadAsset>("UnloadAsset")
        .Method<&Resources::UnloadUnusedAssets>("UnloadUnusedAssets")
        .Method<&Resources::UpdateResources>("UpdateResources")
        .Method("InitResources", [](Resources& self, Resources::Outcome done) { self.InitResources(std::move(done)); })
        .Method("InitResources",
                [](Resources& self, int mode, Resources::Outcome done) { self.InitResources(mode, std::move(done)); })
        .Method<&Resources::InitUpdateResource>("InitUpdateResource")
        .Method<&Resources::InitLuaResourceAfterUpdate>("InitLuaResourceAfterUpdate")
        .Method<&Resources::LoadReasource>("LoadReasource")
        .Method<&Resources::LoadWebBundlerData>("LoadWebBundlerData")
        .Method<&Resources::GetUpdateAssetBundle>("GetUpdateAssetBundle")
        .Method("LoadAssetAtPath", [](Resources& self, Name path,
                                      Type type) { return self.LoadAssetAtPath(path, type.value_or(nullptr)); })
        .Method<&Resources::SetCanUnLoadAssets>("SetCanUnLoadAssets")
        .Method<&Resources::GetResourceNameAndHashByAssetName>("GetResourceNameAndHashByAssetName")
        .Field<&Resources::MinUnloadUnusedAssetsInterval>("MinUnloadUnusedAssetsInterval")
        .Field<&Resources::MaxUnloadUnusedAssetsInterval>("MaxUnloadUnusedAssetsInterval")
        .Field<&Resources::AssetAutoReleaseInterval>("AssetAutoReleaseInterval")
        .Field<&Resources::AssetCapacity>("AssetCapacity")
        .Field<&Resources::AssetExpireTime>("AssetExpireTime")
        .Field<&Resources::ResourceAutoReleaseInterval>("ResourceAutoReleaseInterval")
        .Field<&Resources::ResourceCapacity>("ResourceCapacity")
        .Field<&Resources::ResourceExpireTime>("ResourceExpireTime")
        .Field<&Resources::LoadResourceAgentHelperCount>("LoadResourceAgentHelperCount");

    Class<Scenes>(lua, "Framework.Scenes")
        .Base<Component>()
        .Method("Load",
                [](Scenes& self, Name name, std::optional<std::function<void(Ref<engine::Node>)>> loaded) {
                    // A scene can be loaded without a callback, which then becomes an empty
                    // function.
                    self.Load(name, loaded.value_or(nullptr));
                })
        .Method<&Scenes::Unload>("Unload")
        .Method<&Scenes::LoadedNames>("LoadedNames");
}

void BindForms(LuaState& lua) {
    // The properties have a getter and no setter, so scripts can just read them. `logic` leads
    // from a form to its logic, and `form` on `FormLogic` leads back.
    Class<Form>(lua, "Framework.Form")
        .Base<Component>()
        .Property<&Form::Serial>("serial")
        .Property<&Form::AssetName>("assetName")
        .Property<&Form::UserData>("userData")
        .Property<&Form::Logic>("logic");
    Class<FormLogic>(lua, "Framework.FormLogic").Base<Component>().Property<&FormLogic::GetForm>("form");

    // `Find` and `IsLoading` take a serial or an asset name. Each has two lambdas, since the
    // address of an overloaded member does not say which one is meant: `Find(3)` goes by serial,
    // `Find("Shop")` by asset.
    Class<Forms>(lua, "Framework.Forms")
        .Base<Component>()
        .Method<&Forms::AddGroup>("AddGroup")
        .Method<&Forms::HasGroup>("HasGroup")
        .Method("Open",
                [](Forms& self, Name asset, Name group, UserData data, std::optional<bool> pausesCovered) {
                    // The braces fill the options in order. The first is 0 whatever the script
                    // passes, so `Open(asset, group)` gives 0, false and an empty `Value`.
                    return self.Open(asset, group, {0, pausesCovered.value_or(false), OrNull(data)});
                })
        .Method("Close", [](Forms& self, int serial, UserData data) { self.Close(serial, OrNull(data)); })
        .Method<&Forms::CloseAll>("CloseAll")
        .Method("Refocus", [](Forms& self, int serial, UserData data) { self.Refocus(serial, OrNull(data)); })
        .Method("Find", [](Forms& self, int serial) { return self.Find(serial); })
        .Method("Find", [](Forms& self, Name asset) { return self.Find(asset); })
        .Method("IsLoading", [](Forms& self, int serial) { return self.IsLoading(serial); })
        .Method("IsLoading", [](Forms& self, Name asset) { return self.IsLoading(asset); })
        .Event<&Forms::onOpened>("onOpened")
        .Event<&Forms::onClosed>("onClosed")
        .Event<&Forms::onFailed>("onFailed");
}

void BindEntities(LuaState& lua) {
    Class<Entity>(lua, "Framework.Entity")
        .Base<Component>()
        .Property<&Entity::Number>("number")
        .Property<&Entity::AssetName>("assetName")
        .Property<&Entity::Logic>("logic");
    Class<EntityLogic>(lua, "Framework.EntityLogic")
        .Base<Component>()
        .Property<&EntityLogic::GetEntity>("entity")
        .Property<&EntityLogic::IsAvailable>("available");

    // An entity goes by the number that the script passes to `Show`; `Hide`, `Attach` and `Detach`
    // take that same number. `Attach` wants the child first and the parent second.
    Class<Entities>(lua, "Framework.Entities")
        .Base<Component>()
        .Method<&Entities::AddGroup>("AddGroup")
        .Method<&Entities::HasGroup>("HasGroup")
        .Method("Show", [](Entities& self, int number, Name asset, Name group,
                           UserData data) { self.Show(number, asset, group, OrNull(data)); })
        .Method("Hide", [](Entities& self, int number, UserData data) { self.Hide(number, OrNull(data)); })
        .Method("Attach",
                [](Entities& self, int child, int parent, UserData data) { self.Attach(child, parent, OrNull(data)); })
        .Method("Detach", [](Entities& self, int child, UserData data) { self.Detach(child, OrNull(data)); })
        .Method<&Entities::Find>("Find")
        .Method<&Entities::IsLoading>("IsLoading")
        .Event<&Entities::onShown>("onShown")
        .Event<&Entities::onFailed>("onFailed");
}

/// The options are a table of the fields of `SoundOptions`; the entity comes beside it.
int PlaySound(Sounds& sounds, Name asset, Name group, std::optional<engine::ValueMap> fields,
              std::optional<Ref<Entity>> entity) {
    // Leaving the table out counts as giving an empty one, so both cases take the same way through
    // `FromValue`.
    auto options = engine::FromValue<SoundOptions>(fields.value_or(engine::ValueMap()));
    // Set after the conversion, so the separate argument decides, even if the table has an entry
    // of that name. Without the argument the entity is null.
    options.entity = entity.value_or(nullptr);
    return sounds.Play(asset, group, options);
}

void BindSounds(LuaState& lua) {
    // `mute` and `volume` are given a setter beside the getter, so scripts can assign them.
    Class<SoundGroup>(lua, "Framework.SoundGroup")
        .Property<&SoundGroup::IsMuted, &SoundGroup::SetMuted>("mute")
        .Property<&SoundGroup::Volume, &SoundGroup::SetVolume>("volume");

    // `Play` is the function above, and its result is the serial that `Stop`, `Pause` and `Resume`
    // take. Their fade may be left out and is then 0: `Stop(7)` becomes `Stop(7, 0)`.
    Class<Sounds>(lua, "Framework.Sounds")
        .Base<Component>()
        .Method<&Sounds::AddGroup>("AddGroup")
        .Method<&Sounds::FindGroup>("FindGroup")
        .Method<&PlaySound>("Play")
        .Method("Stop", [](Sounds& self, int serial, Fade fade) { self.Stop(serial, fade.value_or(0)); })
        .Method("Pause", [](Sounds& self, int serial, Fade fade) { self.Pause(serial, fade.value_or(0)); })
        .Method("Resume", [](Sounds& self, int serial, Fade fade) { self.Resume(serial, fade.value_or(0)); })
        .Method<&Sounds::FindAgent>("FindAgent");
}

}  // namespace

// As the six functions are local to this file, a new group of services has to be called from here
// to reach scripts.
void detail::BindFramework(LuaState& lua) {
    BindCore(lua);
    BindStores(lua);
    BindResources(lua);
    BindForms(lua);
    BindEntities(lua);
    BindSounds(lua);
}

}  // namespace host
