/*
 * Switches toggles on and off and keeps those of a group exclusive. A change goes through `Set`,
 * which applies the group's rules, and ends in `Store`, which shows the check mark and tells the
 * listeners. Toggles are in their group's list only while enabled.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace engine {

void ToggleGroup::Describe(TypeBuilder<ToggleGroup>& type) {
    type.Base<Component>().Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

Ref<Toggle> ToggleGroup::ActiveToggle() const {
    const auto found = std::ranges::find_if(_toggles, [](Ref<Toggle> toggle) { return toggle && toggle->IsOn(); });
    return found == _toggles.end() ? nullptr : *found;
}

void ToggleGroup::OnStart() {
    if (!allowSwitchOff && !_toggles.empty() && !ActiveToggle())
        _toggles.front()->SetOn(true);
}

// Loops over a copy, because listeners may enable or disable toggles and so change the list.
// `kept` is asked again each time, since a listener may have switched it off. `Store` is used
// because `Set` would refuse to switch off.
void ToggleGroup::SwitchOffOthers(const Toggle& kept, bool notify) {
    for (const Ref<Toggle> toggle : std::vector(_toggles))
        if (toggle && toggle != &kept && toggle->IsOn() && kept.IsOn())
            toggle->Store(false, notify);
}

void Toggle::Describe(TypeBuilder<Toggle>& type) {
    type.Base<Selectable>()
        .Field("isOn", &Toggle::_isOn)
        .Field("checkMark", &Toggle::checkMark)
        .Field("group", &Toggle::_group)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Message<&Toggle::SetOn>("SetOn");
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowCheckMark(0);
    JoinGroup();
}

void Toggle::OnDisable() {
    LeaveGroup();
    Selectable::OnDisable();
}

void Toggle::Flip() {
    if (IsUsable())
        SetOn(!_isOn);
}

// In an enabled group without `allowSwitchOff`, a click on the toggle that is on does nothing.
void Toggle::Set(bool on, bool notify) {
    const bool grouped = _group && _group->IsEnabled() && IsActiveAndEnabled();
    if (on == _isOn || (grouped && !on && !_group->allowSwitchOff))
        return;
    // Must come before `SwitchOffOthers`, which acts only while this toggle is on. Listeners of
    // the others thus already see it on.
    _isOn = on;
    if (grouped)
        _group->SwitchOffOthers(*this, notify);
    if (IsAlive() && _isOn == on)  // a listener of the others may have decided otherwise
        Store(on, notify);
}

void Toggle::Store(bool on, bool notify) {
    _isOn = on;
    ShowCheckMark(IsActiveAndEnabled() ? fadeDuration : 0);
    if (notify)
        onValueChanged(on);
}

void Toggle::ShowCheckMark(float seconds) {
    if (checkMark)
        FadeTint(_checkMarkFade, *checkMark, Color::White().WithAlpha(_isOn ? 1 : 0), seconds);
}

// A toggle that joins while on switches the others off; one that is off changes nothing.
void Toggle::JoinGroup() {
    if (!_group)
        return;
    _group->_toggles.emplace_back(this);
    if (_group->IsEnabled())
        _group->SwitchOffOthers(*this, true);
}

void Toggle::LeaveGroup() {
    if (_group)
        std::erase(_group->_toggles, Ref(this));
}

}  // namespace engine
