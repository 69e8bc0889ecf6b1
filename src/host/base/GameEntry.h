#pragma once

#include <tuple>

#include "engine/scene/Component.h"

namespace framework {
class Channels;
class ConfigStore;
class Core;
class DataTables;
class DataTree;
class Diagnostics;
class Downloads;
class Entities;
class EventBus;
class FileStore;
class Forms;
class Localization;
class Pools;
class Procedures;
class Resources;
class Scenes;
class SettingStore;
class Sounds;
class StateMachines;
class WebRequests;
}  // namespace framework

namespace host {

class LuaComponent;

/// The framework's root, through which the host and the scripts reach its services. The slots are filled when the root
/// starts; one whose service the scene lacks stays empty.
class GameEntry final : public engine::Component {
public:
    static engine::Ref<framework::Core> Base() { return Slot<framework::Core>(); }
    static engine::Ref<framework::ConfigStore> Config() { return Slot<framework::ConfigStore>(); }
    static engine::Ref<framework::DataTree> DataNode() { return Slot<framework::DataTree>(); }
    static engine::Ref<framework::DataTables> DataTable() { return Slot<framework::DataTables>(); }
    static engine::Ref<framework::Diagnostics> Debugger() { return Slot<framework::Diagnostics>(); }
    static engine::Ref<framework::Downloads> Download() { return Slot<framework::Downloads>(); }
    static engine::Ref<framework::Entities> Entity() { return Slot<framework::Entities>(); }
    static engine::Ref<framework::EventBus> Event() { return Slot<framework::EventBus>(); }
    static engine::Ref<framework::StateMachines> Fsm() { return Slot<framework::StateMachines>(); }
    static engine::Ref<framework::Localization> Localization() { return Slot<framework::Localization>(); }
    static engine::Ref<framework::Channels> Network() { return Slot<framework::Channels>(); }
    static engine::Ref<framework::Pools> ObjectPool() { return Slot<framework::Pools>(); }
    static engine::Ref<framework::Procedures> Procedure() { return Slot<framework::Procedures>(); }
    static engine::Ref<framework::Resources> Resource() { return Slot<framework::Resources>(); }
    static engine::Ref<framework::Scenes> Scene() { return Slot<framework::Scenes>(); }
    static engine::Ref<framework::SettingStore> Setting() { return Slot<framework::SettingStore>(); }
    static engine::Ref<framework::Sounds> Sound() { return Slot<framework::Sounds>(); }
    static engine::Ref<framework::Forms> UI() { return Slot<framework::Forms>(); }
    static engine::Ref<framework::WebRequests> WebRequest() { return Slot<framework::WebRequests>(); }
    static engine::Ref<LuaComponent> Lua() { return Slot<LuaComponent>(); }
    static engine::Ref<framework::FileStore> File() { return Slot<framework::FileStore>(); }

    /// Shuts every service down and loads the framework's start scene again.
    static void Restart();
    /// Saves the framework's settings, if it has any.
    static void SaveSettings();

    void OnStart() override;
    void OnApplicationQuit() override { SaveSettings(); }

private:
    template <class... Services>
    using Refs = std::tuple<engine::Ref<Services>...>;
    using Slots = Refs<framework::Core, framework::ConfigStore, framework::DataTree, framework::DataTables,
                       framework::Diagnostics, framework::Downloads, framework::Entities, framework::EventBus,
                       framework::StateMachines, framework::Localization, framework::Channels, framework::Pools,
                       framework::Procedures, framework::Resources, framework::Scenes, framework::SettingStore,
                       framework::Sounds, framework::Forms, framework::WebRequests, LuaComponent, framework::FileStore>;

    template <class T>
    static engine::Ref<T> Slot() {
        return std::get<engine::Ref<T>>(engine::The<Slots>());
    }
};

}  // namespace host
