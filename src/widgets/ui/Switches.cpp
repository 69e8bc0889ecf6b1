/*
 * Switches nodes on and off to match a two-way button or a toggle with a page. `RadioButton`
 * pushes its value to its two nodes and then to a callback, while `Tab` follows the toggle's
 * change event and, on a click, also records itself and its page in its `TabGroup`.
 */
#include "widgets/ui/Switches.h"

#include "engine/ui/Graphic.h"
#include "host/util/UIUtils.h"

namespace widgets {

using namespace engine;
using host::UIUtils;

void RadioButton::Describe(TypeBuilder<RadioButton>& type) {
    type.Base<Selectable>()
        .Field("m_IsTrue", &RadioButton::m_IsTrue)
        .Field("trueOption", &RadioButton::trueOption)
        .Field("falseOption", &RadioButton::falseOption)
        .Message<&RadioButton::SetValue>("SetValue");
}

void RadioButton::SetValue(bool isTrue) {
    m_IsTrue = isTrue;
    RefreshActive();
    // Works on a copy, so the callback may replace `OnValueChanged` while it runs.
    if (const auto callback = OnValueChanged)
        callback(isTrue);
}

void RadioButton::RefreshActive() {
    UIUtils::SetActive(trueOption, m_IsTrue);
    UIUtils::SetActive(falseOption, !m_IsTrue);
}

void Tab::Describe(TypeBuilder<Tab>& type) {
    type.Base<Toggle>().Field("targetPage", &Tab::targetPage).Field("isChangeActive", &Tab::isChangeActive);
}

void Tab::OnStart() {
    Show(IsOn());
    onValueChanged.Add<&Tab::Show>(this);
}

void Tab::OnPointerClick(const PointerEvent& event) {
    Toggle::OnPointerClick(event);
    // Listeners of the click may have destroyed this tab.
    if (IsAlive())
        RefreshActive();
}

void Tab::Show(bool on) {
    UIUtils::SetActive(targetPage, on);
    if (!isChangeActive)
        return;
    if (checkMark)
        checkMark->Owner().SetActive(on);
    // A background on the tab's own node is left alone, or turning the tab on would deactivate the
    // tab itself.
    if (const Ref<Graphic> background = TargetGraphic(); background && &background->Owner() != &Owner())
        background->Owner().SetActive(!on);
}

void Tab::RefreshActive() {
    Show(IsOn());
    if (!Group())
        return;
    const Ref<TabGroup> group = Group().As<TabGroup>();
    if (!group)
        throw Error("The group of a Tab must be a TabGroup");
    group->CurrentSelectTab = this;
    const Ref<Node> previous = std::exchange(group->CurrentActivityPage, targetPage);
    // Clicking the tab of the current page again must not hide that page.
    if (IsOn() && previous != targetPage)
        UIUtils::SetActive(previous, false);
}

void TabGroup::Describe(TypeBuilder<TabGroup>& type) {
    type.Base<ToggleGroup>()
        .Field("CurrentActivityPage", &TabGroup::CurrentActivityPage)
        .Field("CurrentSelectTab", &TabGroup::CurrentSelectTab);
}

}  // namespace widgets
