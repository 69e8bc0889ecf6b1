#pragma once

#include <vector>

#include "engine/ui/Selectable.h"

namespace engine {

class Toggle;

/// Keeps at most one of its toggles on.
class ToggleGroup : public Component {
public:
    static void Describe(TypeBuilder<ToggleGroup>& type);

    Ref<Toggle> ActiveToggle() const;
    /// Switches the first toggle on when none is and one must be.
    void OnStart() override;

    /// Whether the toggle that is on may be switched off, leaving none.
    bool allowSwitchOff = false;

private:
    friend class Toggle;

    void SwitchOffOthers(const Toggle& kept, bool notify);

    std::vector<Ref<Toggle>> _toggles;  ///< the enabled ones
};

/// A control that a click switches on and off.
class Toggle : public Selectable, public PointerClickHandler, public SubmitHandler {
public:
    static void Describe(TypeBuilder<Toggle>& type);

    bool IsOn() const { return _isOn; }
    void SetOn(bool on) { Set(on, true); }
    Ref<ToggleGroup> Group() const { return _group; }

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerClick(const PointerEvent&) override { Flip(); }
    void OnSubmit(const PointerEvent&) override { Flip(); }

    Ref<Graphic> checkMark;  ///< seen while the toggle is on
    Event<bool> onValueChanged;

private:
    friend class ToggleGroup;

    void Flip();
    void Set(bool on, bool notify);
    void Store(bool on, bool notify);
    void ShowCheckMark(float seconds);
    void JoinGroup();
    void LeaveGroup();

    Ref<ToggleGroup> _group;
    Tween _checkMarkFade;
    bool _isOn = false;
};

}  // namespace engine
