#pragma once

#include <functional>

#include "engine/ui/Toggle.h"

/// Controls that show and hide other nodes.
namespace widgets {

/// A switch that shows one of two nodes. A click flips it, even when it is not interactable.
class RadioButton : public engine::Selectable, public engine::PointerClickHandler {
public:
    static void Describe(engine::TypeBuilder<RadioButton>& type);

    bool IsTrue() const { return m_IsTrue; }
    /// Calls `OnValueChanged` also when the value stays the same.
    void SetValue(bool isTrue);
    engine::Ref<engine::Node>& TrueOption() { return trueOption; }
    engine::Ref<engine::Node>& FalseOption() { return falseOption; }

    void OnStart() override { RefreshActive(); }
    void OnPointerClick(const engine::PointerEvent&) override { SetValue(!m_IsTrue); }

    std::function<void(bool)> OnValueChanged;

private:
    void RefreshActive();

    bool m_IsTrue = false;
    engine::Ref<engine::Node> trueOption;
    engine::Ref<engine::Node> falseOption;
};

/// A toggle that shows its page while it is on. Its group, if it has one, is a `TabGroup`.
class Tab : public engine::Toggle {
public:
    static void Describe(engine::TypeBuilder<Tab>& type);

    engine::Ref<engine::Node>& TargetPage() { return targetPage; }
    /// Whether the check mark's node and the background's take turns at being active.
    bool& IsChangeActive() { return isChangeActive; }

    void OnStart() override;
    void OnPointerClick(const engine::PointerEvent& event) override;

private:
    void Show(bool on);
    void RefreshActive();

    engine::Ref<engine::Node> targetPage;
    bool isChangeActive = false;
};

/// Remembers the tab that was clicked last, and its page.
class TabGroup : public engine::ToggleGroup {
public:
    static void Describe(engine::TypeBuilder<TabGroup>& type);

    engine::Ref<engine::Node> CurrentActivityPage;
    engine::Ref<Tab> CurrentSelectTab;
};

}  // namespace widgets
