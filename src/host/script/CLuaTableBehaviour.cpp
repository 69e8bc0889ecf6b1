/*
 * Passes the life of an object and its form on to a Lua table and manages the script functions
 * attached to controls and messages. OnWake loads the table, fills it and calls its "Awake"; the
 * later steps then go through CallFunc. An attached function lives in a LuaEventData that is
 * shared by the luaEvents map and the listener on the event, so that emptying it in one place
 * reaches both. OnDestroy drops the attachments before it tells the table.
 */
#include "host/script/CLuaTableBehaviour.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "host/base/LuaEventArgs.h"

namespace host {

using namespace engine;
using binding::LuaFunction;

namespace {

/// Leaves each form room for a few canvases of its own.
constexpr double OrdersPerForm = 5;

}  // namespace

void CLuaTableBehaviour::Describe(TypeBuilder<CLuaTableBehaviour>& type) {
    DescribeModule(type.Base<FormLogic>());
}

// The event is posted only if CallTable reports success. Its text joins module and function, so
// "OnOpen" in a module named "Shop" posts "Shop_OnOpen".
void CLuaTableBehaviour::CallFunc(std::string_view function, const std::optional<Value>& parameter) {
    if (CallTable(function, parameter))
        LuaEventArgs::Post(this, LuaEventArgs::CSCallLuaFunc, fmt::format("{}_{}", m_strLuaFileName, function));
}

void CLuaTableBehaviour::OnWake() {
    if (!LoadTable())
        return;
    m_luaTable.Set("LuaTableName", m_strLuaFileName);
    // The name and the injected values have to be in the table before "Awake" runs, since the
    // script may read them there.
    InjectValues();
    CallFunc("Awake", &Owner());
}

void CLuaTableBehaviour::OnDestroy() {
    ClearLuaEvent();
    CallFunc("Destroy");
}

void CLuaTableBehaviour::OnInit(const Value&) {
    // Set before the call, so that the script finds m_CanvasGroup filled in its "OnInit".
    m_CanvasGroup = Owner().GetOrAdd<CanvasGroup>();
    CallFunc("OnInit", this);
}

void CLuaTableBehaviour::OnOpen(const Value& userData) {
    FormLogic::OnOpen(userData);
    // Spaces forms of one group five orders apart: at group depth 100 the form with serial 3 gets
    // 100 + 5 * 3 = 115, and the next serial gets 120.
    if (const Ref<Canvas> canvas = Owner().Get<Canvas>())
        canvas->SetSortingOrder(ToInt(GetForm()->Group()->depth + OrdersPerForm * GetForm()->Serial()));
    CallFunc("OnOpen", this);
}

void CLuaTableBehaviour::OnClose(bool shuttingDown, const Value& userData) {
    FormLogic::OnClose(shuttingDown, userData);
    CallFunc("OnClose");
}

void CLuaTableBehaviour::OnPause() {
    FormLogic::OnPause();
    CallFunc("OnPause");
}

void CLuaTableBehaviour::OnResume() {
    FormLogic::OnResume();
    CallFunc("OnResume");
}

void CLuaTableBehaviour::OnDepthChanged(int groupDepth, int depthInGroup) {
    CallFunc("OnDepthChanged", fmt::format("{}_{}", groupDepth, depthInGroup));
}

std::shared_ptr<LuaEventData> CLuaTableBehaviour::Attach(Source source, Value control, const LuaFunction& function,
                                                         Self self) {
    // A source holds one attachment at a time, so attaching again replaces the earlier function.
    // Detaching must come before the new entry is stored, or it would take that entry out again.
    Detach(source);
    auto data = std::make_shared<LuaEventData>(LuaEventData{self && *self ? *self : m_luaTable, function});
    luaEvents[source] = {std::move(control), data};
    return data;
}

// Disposing empties the function inside the shared data, which a listener may still hold. An event
// is cleared even if nothing was attached through this object. A message is unregistered with the
// very callback kept in luaNotify.
void CLuaTableBehaviour::Detach(Source source) {
    if (const auto attachment = luaEvents.extract(source))
        attachment.mapped().data->Dispose();
    if (EventBase* const* event = std::get_if<EventBase*>(&source))
        (*event)->Clear();
    else if (const auto listening = luaNotify.extract(std::get<int>(source)))
        NotifySystem::RemoveListening(listening.key(), listening.mapped());
}

void CLuaTableBehaviour::AddClick(Ref<Button> button, const LuaFunction& function, Self self) {
    if (!button || !function)
        return;
    const auto data = Attach(&button->onClick, button, function, self);
    // The lambda owns a share of the data, so the data outlives its entry in luaEvents for as long
    // as the listener exists.
    button->onClick.Add(this, [data, node = Ref(button->Owner())] { data->func.Call({data->self, node}); });
}

void CLuaTableBehaviour::AddToggleClick(Ref<Toggle> toggle, const LuaFunction& function, Self self) {
    if (!toggle || !function)
        return;
    const auto data = Attach(&toggle->onValueChanged, toggle, function, self);
    toggle->onValueChanged.Add(this, [data](bool on) { data->func.Call({data->self, on}); });
}

void CLuaTableBehaviour::AddEndEdit(Ref<InputField> field, const LuaFunction& function, Self self) {
    if (!field || !function)
        return;
    const auto data = Attach(&field->onEndEdit, field, function, self);
    field->onEndEdit.Add(this, [data, field](const std::string&) { data->func.Call({data->self, field}); });
}

void CLuaTableBehaviour::AddEventTrigger(const Entry& entry, const LuaFunction& function, Self self) {
    if (!entry || !function)
        return;
    const auto data = Attach(&entry->callback, entry, function, self);
    entry->callback.Add(this, [data](const PointerEvent& event) { data->func.Call({Value::Box(event)}); });
}

void CLuaTableBehaviour::AddNotifySystem(int message, const LuaFunction& function, Self self) {
    if (!function)
        return;
    const auto data = Attach(message, this, function, self);
    const auto call = [data](const Value& value) { data->func.Call({data->self, value}); };
    // The callback is stored and registered in one step, because Detach needs the same one to
    // remove it.
    NotifySystem::Listening(message, luaNotify[message] = NotifySystem::Hub::MakeCallback(call));
}

void CLuaTableBehaviour::RemoveClick(Ref<Button> button) {
    if (button)
        Detach(&button->onClick);
}

void CLuaTableBehaviour::RemoveToggleClick(Ref<Toggle> toggle) {
    if (toggle)
        Detach(&toggle->onValueChanged);
}

void CLuaTableBehaviour::RemoveEndEdit(Ref<InputField> field) {
    if (field)
        Detach(&field->onEndEdit);
}

void CLuaTableBehaviour::RemoveEventTrigger(const Entry& entry) {
    if (entry)
        Detach(&entry->callback);
}

void CLuaTableBehaviour::RemoveNotifySystem(int message) {
    Detach(message);
}

void CLuaTableBehaviour::ClearLuaEvent() {
    // Moving the map out first leaves luaEvents empty, so Detach can't erase from the map being
    // walked. It also finds no entry to dispose, which is why the loop disposes the data itself.
    for (const auto& [source, attachment] : std::exchange(luaEvents, {})) {
        attachment.data->Dispose();
        // For a control that is gone the event pointer in the source dangles, and Detach would
        // dereference it.
        if (!attachment.control.IsNull())
            Detach(source);
    }
}

void CEffect::Describe(TypeBuilder<CEffect>& type) {
    type.Base<CLuaTableBehaviour>()
        .Field("m_fEndDestroy", &CEffect::m_fEndDestroy)
        .Message<&CEffect::OnTriggerEvent>("OnTriggerEvent");
}

void CEffect::OnWake() {
    // Must come before the base call, which injects the values and then runs "Awake".
    floatParams.push_back({"m_fEndDestroy", m_fEndDestroy});
    CLuaTableBehaviour::OnWake();
}

}  // namespace host
