/*
 * Opens UI forms from assets under serial ids and keeps each group as a stack that decides which
 * forms are covered or paused. `Open` starts a job, `Load` creates the form when the asset is
 * there, and `Show` puts it on top of its group. Opening, closing and refocusing change the
 * group's list and then call `Refresh`, which works out every form's state and lets `Settle`
 * report the differences. Callbacks may open or close forms at any point, so `_open` and the list
 * are checked again after them.
 */
#include "framework/services/Forms.h"

#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "framework/resources/Resources.h"

namespace framework {

using namespace engine;

Ref<Form> FormLogic::GetForm() const {
    return Owner().Get<Form>();
}

void FormLogic::SetVisible(bool visible) {
    Owner().SetActive(visible);
}

void Forms::GroupSetting::Describe(TypeBuilder<GroupSetting>& type) {
    type.Field("name", &GroupSetting::name).Field("depth", &GroupSetting::depth);
}

void Forms::Describe(TypeBuilder<Forms>& type) {
    type.Base<Service>()
        .Field("helper", &Forms::_helperType)
        .Field("groupHelper", &Forms::_groupHelperType)
        .Field("groups", &Forms::_groupSettings);
}

void Forms::OnWake() {
    Service::OnWake();
    _helper = AddHelper<FormHelper>(Owner(), "Helper", _helperType);
    for (const GroupSetting& group : _groupSettings)
        AddGroup(group.name, group.depth);
}

void Forms::AddGroup(const std::string& name, int depth) {
    if (HasGroup(name))
        throw Error("There is a UI group named \"{}\" already", name);
    // Made before the group is entered, so if this throws, `HasGroup` still says no.
    const auto helper = AddHelper<FormGroupHelper>(Owner(), name, _groupHelperType);
    FormGroup& group = _groups[name];
    group.name = name;
    group.depth = depth;
    group.helper = helper;
    helper->SetDepth(depth);
}

int Forms::Open(const std::string& assetName, const std::string& group, FormOptions options) {
    if (!HasGroup(group))
        throw Error("There is no UI group named \"{}\"", group);
    // Each call takes a new serial, so one asset can be open several times. During a shutdown the
    // caller still gets a serial, but nothing loads for it.
    const int serial = ++_serial;
    if (!_shuttingDown)
        _loading.Start(*this, serial, assetName, Load(serial, assetName, &_groups[group], std::move(options)));
    return serial;
}

Routine Forms::Load(int serial, std::string assetName, FormGroup* group, FormOptions options) {
    Ref<Form> form;
    try {
        const std::shared_ptr<Asset> asset = co_await FindService<Resources>()->LoadAsset(assetName, options.priority);
        const Value instance = _helper->InstantiateUIForm(asset);
        // The job was cancelled meanwhile, so the instance goes straight back to the helper, and
        // neither `onFailed` nor `onOpened` is raised.
        if (!IsLoading(serial)) {  // it was closed while its components woke
            _helper->ReleaseUIForm(asset, instance);
            co_return;
        }
        form = _helper->CreateUIForm(instance, *group, options.userData);
        if (!form)
            throw Error("{} is no UI form", assetName);
        form->_asset = asset;
    } catch (const std::exception& error) {
        LogException(error, this);
    }
    _loading.Finish(serial);
    if (!form) {
        onFailed(serial, assetName);
        co_return;
    }
    form->_serial = serial;
    form->_assetName = std::move(assetName);
    form->_group = group;
    // May be null, since a form is not given a logic when it lacks one; `SecondsToNextUpdate`
    // checks for that.
    form->_logic = form->Owner().Get<FormLogic>();
    form->_pausesCovered = options.pausesCovered;
    form->_userData = std::move(options.userData);
    Show(*form);
}

void Forms::Show(Form& form) {
    FormGroup& group = *form._group;
    _forms[form._serial] = form;
    // The front of the list is the top of the group.
    group.forms.emplace(group.forms.begin(), form);
    form._open = true;
    form.Tell(&FormLogic::OnInit, form._userData);
    // `OnInit` may have closed the form already; `OnOpen` is then left out.
    if (form._open)
        form.Tell(&FormLogic::OnOpen, form._userData);
    Refresh(group);
    if (form._open)
        onOpened(form);
}

void Forms::Close(int serial, const Value& userData) {
    const auto entry = _forms.extract(serial);
    if (_loading.Cancel(serial) || !entry || !entry.mapped())
        return;
    Form& form = *entry.mapped();
    std::erase(form._group->forms, Ref(form));
    // Brings the form to covered and paused before it closes. A running form on top hears
    // `OnCover`, `OnPause` and `OnClose`, in that order; one already covered and paused hears only
    // `OnClose`. This must precede clearing `_open`, after which `Settle` reports nothing.
    Settle(form, true, true);
    form._open = false;
    form.Tell(&FormLogic::OnClose, _shuttingDown, userData);
    // Skipped in a shutdown, so that forms about to be closed are not revealed or resumed first.
    if (!_shuttingDown)
        Refresh(*form._group);
    form.Tell(&FormLogic::OnRecycle);
    _helper->ReleaseUIForm(std::exchange(form._asset, nullptr), &form.Owner());
    onClosed(serial, form._assetName);
}

void Forms::CloseAll() {
    _loading.CancelAll();
    // A copy, because `Close` removes entries from the map.
    for (const auto& [serial, form] : std::map(_forms))
        Close(serial);
}

void Forms::Refocus(int serial, const Value& userData) {
    Form* const form = Find(serial).Get();
    if (!form)
        return;
    FormGroup& group = *form->_group;
    std::erase(group.forms, Ref(form));
    group.forms.emplace(group.forms.begin(), form);
    Refresh(group);
    if (form->_open)
        form->Tell(&FormLogic::OnRefocus, userData);
}

// Walks from top to bottom. For A, B and C, where only B pauses what it covers, the depths are 3,
// 2 and 1: A is uncovered, B is covered but runs on, and C is covered and paused.
void Forms::Refresh(FormGroup& group) {
    // Empty references would otherwise count towards the depths.
    std::erase_if(group.forms, [](Ref<Form> form) { return !form; });
    const std::vector<Ref<Form>> forms = group.forms;
    int depth = static_cast<int>(forms.size());
    bool covered = false;
    bool paused = false;
    for (const Ref<Form> each : forms) {
        Form* const form = each.Get();
        if (!form)
            continue;
        // The new depth is stored before the callback, so a nested `Refresh` does not report the
        // same change again.
        if (std::exchange(form->_depthInGroup, depth) != depth)
            form->Tell(&FormLogic::OnDepthChanged, group.depth, depth);
        if (group.forms == forms)
            Settle(*form, covered, paused);
        if (group.forms != forms)  // a form has changed the group, which has been refreshed for that
            return;
        --depth;
        covered = true;
        paused |= form->_pausesCovered;
    }
}

// Resuming comes before the change of cover and pausing after it: a form coming back hears
// `OnResume`, then `OnReveal`, and one going under hears `OnCover`, then `OnPause`.
void Forms::Settle(Form& form, bool covered, bool paused) {
    const auto change = [&form](bool& state, bool wanted, void (FormLogic::*step)()) {
        // `_open` is tested for each change, so a form that closes itself in one callback gets no
        // further ones from here.
        if (form._open && std::exchange(state, wanted) != wanted)
            form.Tell(step);
    };
    if (!paused)
        change(form._paused, false, &FormLogic::OnResume);
    change(form._covered, covered, covered ? &FormLogic::OnCover : &FormLogic::OnReveal);
    if (paused)
        change(form._paused, true, &FormLogic::OnPause);
}

Ref<Form> Forms::Find(int serial) const {
    const auto found = _forms.find(serial);
    return found == _forms.end() ? nullptr : found->second;
}

// Where several forms share the asset, the first in serial order is returned.
Ref<Form> Forms::Find(std::string_view assetName) const {
    for (const auto& [serial, form] : _forms)
        if (form && form->_assetName == assetName)
            return form;
    return nullptr;
}

void Forms::OnUpdate() {
    const Time& time = The<Time>();
    for (auto next = _forms.begin(); next != _forms.end();) {  // by serial id, because a form may close any other
        const auto [serial, form] = *next;
        if (form && !form->_paused)
            form->Tell(&FormLogic::OnFormUpdate, time.Delta(), time.UnscaledDelta());
        next = _forms.upper_bound(serial);
    }
}

// Paused forms are left out just as in `OnUpdate`, so they do not bring the next update forward.
// With no running form the result is `Never`.
double Forms::SecondsToNextUpdate() const {
    double due = Never;
    for (const auto& [serial, form] : _forms)
        if (form && !form->_paused && form->_logic)
            due = std::min(due, form->_logic->SecondsToNextFormUpdate());
    return due;
}

void Forms::OnDestroy() {
    // Set first, so that an `Open` from a closing form's callback loads nothing.
    _shuttingDown = true;
    CloseAll();
}

}  // namespace framework
