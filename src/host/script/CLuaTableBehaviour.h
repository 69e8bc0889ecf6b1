#pragma once

#include <map>
#include <memory>
#include <variant>

#include "engine/ui/EventTrigger.h"
#include "framework/services/Forms.h"
#include "host/script/LuaModuleTable.h"
#include "host/script/NotifyCenter.h"

namespace engine {
class Button;
class CanvasGroup;
class InputField;
class Toggle;
}  // namespace engine

namespace host {

/// A script function that is attached to a control or a message, and the table that it is called with.
struct LuaEventData {
    void Dispose() { func = {}; }

    binding::LuaTable self;
    binding::LuaFunction func;
};

/// Binds an object, usually a UI form, to a script module: each step of the object's and the form's life goes to the
/// function of that name in its table. It also keeps the functions that the script attaches to controls.
class CLuaTableBehaviour : public framework::FormLogic, public LuaModuleTable {
public:
    using Entry = std::shared_ptr<engine::EventTrigger::Entry>;
    /// The table that an attached function is called with; the behaviour's own when there is none.
    using Self = const std::optional<binding::LuaTable>&;

    static void Describe(engine::TypeBuilder<CLuaTableBehaviour>& type);

    /// Calls the table's function, if any, and posts `LuaEventArgs::CSCallLuaFunc`. Without a table it does nothing.
    void CallFunc(std::string_view function, const std::optional<engine::Value>& parameter = {});

    /// Attaching to a control, and removing from it, takes all other listeners off its event.
    void AddClick(engine::Ref<engine::Button> button, const binding::LuaFunction& function, Self self = {});
    void AddToggleClick(engine::Ref<engine::Toggle> toggle, const binding::LuaFunction& function, Self self = {});
    void AddEndEdit(engine::Ref<engine::InputField> field, const binding::LuaFunction& function, Self self = {});
    void AddEventTrigger(const Entry& entry, const binding::LuaFunction& function, Self self = {});
    void AddNotifySystem(int message, const binding::LuaFunction& function, Self self = {});
    void RemoveClick(engine::Ref<engine::Button> button);
    void RemoveToggleClick(engine::Ref<engine::Toggle> toggle);
    void RemoveEndEdit(engine::Ref<engine::InputField> field);
    void RemoveEventTrigger(const Entry& entry);
    void RemoveNotifySystem(int message);
    void ClearLuaEvent();

    void OnWake() override;
    void OnStart() override { CallFunc("Start"); }
    void OnEnable() override { CallFunc("OnEnable"); }
    void OnDisable() override { CallFunc("OnDisable"); }
    void OnDestroy() override;

    void OnInit(const engine::Value& userData) override;
    void OnOpen(const engine::Value& userData) override;
    void OnClose(bool shuttingDown, const engine::Value& userData) override;
    void OnPause() override;
    void OnResume() override;
    void OnCover() override { CallFunc("OnCover"); }
    /// A form's script is not called every frame; what it wants each frame goes through the scripts' frame lists.
    double SecondsToNextFormUpdate() const override { return engine::Never; }
    void OnReveal() override { CallFunc("OnReveal"); }
    void OnRefocus(const engine::Value& userData) override { CallFunc("OnRefocus", userData); }
    void OnDepthChanged(int groupDepth, int depthInGroup) override;

    engine::Ref<engine::CanvasGroup> m_CanvasGroup;

private:
    /// A control's event, or a message.
    using Source = std::variant<engine::EventBase*, int>;

    struct Attachment {
        engine::Value control;  ///< null once the control, and its event with it, is gone
        std::shared_ptr<LuaEventData> data;
    };

    std::shared_ptr<LuaEventData> Attach(Source source, engine::Value control, const binding::LuaFunction& function,
                                         Self self);
    void Detach(Source source);

    std::map<Source, Attachment> luaEvents;
    std::map<int, NotifySystem::Hub::Callback> luaNotify;
};

/// The behaviour of a UI form.
class CUIBase : public CLuaTableBehaviour {
public:
    bool IsDesroy() const { return m_bDestroy; }
    void SetParentName(std::string name) { m_currentUIViewParentName = std::move(name); }

private:
    bool m_bDestroy = true;
    std::string m_currentUIViewParentName;
};

/// The behaviour of an effect: its table gets the effect's lifetime and the events of its animation.
class CEffect final : public CLuaTableBehaviour {
public:
    static void Describe(engine::TypeBuilder<CEffect>& type);

    void OnTriggerEvent(const engine::Value& event) { CallTable("OnTriggerEvent", event); }

    void OnWake() override;

    float m_fEndDestroy = 0;
};

}  // namespace host
