/*
 * Builds and draws one order row: it finds or clones a cell for each item, fills the cells from
 * the progress it is given and shows the button while the order can be submitted. Init has to come
 * before Apply, which draws nothing without a config, and the view binds the slot before it
 * applies an order. Apply keeps the order and its completion, so that RefreshOrder can decide
 * about the button later without new data. The wiring methods may run repeatedly and pick up
 * children that were not found before.
 */
#include "merge/orders/MergeOrderRowUI.h"

#include "engine/ui/Button.h"
#include "merge/Views.h"
#include "merge/orders/MergeOrdersView.h"

namespace merge {

using namespace engine;

namespace {

// Position 0 gives "ItemCell" and position 1 gives "ItemCell (1)".
std::string ItemCellName(int position) {
    return position == 0 ? "ItemCell" : fmt::format("ItemCell ({0})", position);
}

}  // namespace

void MergeOrderRowUI::Describe(TypeBuilder<MergeOrderRowUI>& type) {
    type.Base<Component>()
        .Field("itemArea", &MergeOrderRowUI::itemArea)
        .Field("itemCells", &MergeOrderRowUI::itemCells)
        .Field("btnAccomplish", &MergeOrderRowUI::btnAccomplish)
        .Field("accomplishPulseEnabled", &MergeOrderRowUI::accomplishPulseEnabled)
        .Field("accomplishPulseAmplitude", &MergeOrderRowUI::accomplishPulseAmplitude)
        .Field("accomplishPulseHz", &MergeOrderRowUI::accomplishPulseHz);
}

void MergeOrderRowUI::Init(Ref<MergeOrdersView> owner, std::shared_ptr<const MergeGameConfig> config,
                           std::shared_ptr<MergeGrid> grid, Ref<MergeGridView> gridView) {
    _owner = owner;
    _config = std::move(config);
    _grid = std::move(grid);
    _gridView = gridView;
    // The row belongs to no slot until BindOrderIndex is called.
    _orderIndex = -1;
}

void MergeOrderRowUI::OnWake() {
    WireItemCells();
    TryWireBtnAccomplish();
}

void MergeOrderRowUI::Apply(const MergeOrderDefinition& order, const OrderProgress& progress) {
    // Stored ahead of the checks below, so the button logic sees the new completion even when the
    // cells are not redrawn. Progress without flags fails the size check and leaves the cells as
    // they were.
    _def = order;
    _eachSlotOk = progress.eachSlotOk;
    _done = progress.orderComplete;
    if (_def.materials.empty() || !_config || _eachSlotOk.size() != _def.materials.size())
        return;
    // The items leave the board before the slot counts as submitted: until the row has gone, it shows them served.
    if (_isSubmitting) {
        RefreshOrder();
        return;
    }
    // A single row serves order after order, and has shrunk away with the last.
    if (!_playingLeaveAnimation && Owner().LocalScale() == Vec3(0))
        Owner().SetLocalScale(1);

    const int count = static_cast<int>(_def.materials.size());
    EnsureItemCellCount(count);
    for (int position = 0; position < std::ssize(_resolvedItemCells); ++position) {
        const Ref<MergeOrderItemCell> cell = GetItemCell(position);
        if (!cell)
            continue;
        // Surplus cells are hidden, not removed: after an order of three, an order of two hides
        // position 2 and keeps it for later.
        Show(cell->Owner(), position < count);
        if (position < count)
            cell->SetData(_config->GetIcon(_config->TypeToIndex(_def.materials[position])), _eachSlotOk[position],
                          _done);
    }
    RefreshOrder();
}

bool MergeOrderRowUI::RefreshOrder(bool /*changed*/) {
    TryWireBtnAccomplish();
    // A running submission keeps the button hidden even though the order may still count as
    // complete.
    if (_isSubmitting || !OrderIsCanComplete()) {
        HideAccomplishButtonImmediate();
        return false;
    }
    ShowAccomplishButtonWithPulse();
    if (btnAccomplish)
        btnAccomplish->SetInteractable(true);
    return true;
}

bool MergeOrderRowUI::OrderIsCanComplete() const {
    // Completion dates from the last Apply, whereas the view is asked afresh each time.
    return _done && _owner && _owner->CanSubmitOrder(_orderIndex);
}

Ref<MergeOrderItemCell> MergeOrderRowUI::GetItemCell(int position) const {
    return position >= 0 && position < std::ssize(_resolvedItemCells) ? _resolvedItemCells[position] : nullptr;
}

Ref<MergeOrderItemCell> MergeOrderRowUI::ConfiguredCell(int position) const {
    return position < std::ssize(itemCells) ? itemCells[position] : nullptr;
}

void MergeOrderRowUI::EnsureItemCellCount(int count) {
    if (count <= 0)
        return;
    WireItemCells();
    // The list only grows, and stopping at the first missing cell keeps each index equal to its
    // item's position.
    for (int position = static_cast<int>(_resolvedItemCells.size()); position < count; ++position) {
        const Ref<MergeOrderItemCell> cell = FindOrMakeItemCell(position);
        if (!cell)
            return;
        _resolvedItemCells.push_back(cell);
    }
}

Ref<MergeOrderItemCell> MergeOrderRowUI::FindOrMakeItemCell(int position) const {
    // A configured cell wins over a lookup by name, and a clone is the last resort.
    if (ConfiguredCell(position))
        return ConfiguredCell(position);
    const Ref<Node> first = ConfiguredCell(0) ? &ConfiguredCell(0)->Owner() : nullptr;
    // The item area is the parent if there is one, otherwise the parent of the first configured
    // cell. With neither, no cell can be found or made.
    const Ref<Node> parent = itemArea || !first ? itemArea : first->Parent();
    if (!parent)
        return nullptr;
    // Just positions 0 and 1 adopt an existing child by name; from position 2 on a clone is made.
    if (const auto named = FindWithin<MergeOrderItemCell>(parent->Find(ItemCellName(position))); named && position < 2)
        return named;

    const Ref<Node> pattern = parent->Find(ItemCellName(0)) ? parent->Find(ItemCellName(0)) : first;
    // The first cell serves as the pattern for the others, so it cannot be cloned itself.
    if (position == 0 || !pattern)
        return nullptr;
    const Ref<Node> copy = pattern->Clone(parent);
    copy->SetName(ItemCellName(position));
    // The component is added only if the copy did not bring one along.
    const auto cell = FindWithin<MergeOrderItemCell>(copy);
    return cell ? cell : copy->Add<MergeOrderItemCell>();
}

void MergeOrderRowUI::WireItemCells() {
    if (!itemArea)
        itemArea = Owner().Find("GameObject");
    // One configured cell among the first two is enough to keep the list as it is. Otherwise both
    // entries are looked up again on each call, and either may stay null.
    if (ConfiguredCell(0) || ConfiguredCell(1))
        return;
    itemCells.clear();
    for (const int position : {0, 1})
        itemCells.push_back(
            FindWithin<MergeOrderItemCell>(itemArea ? itemArea->Find(ItemCellName(position)) : nullptr));
}

void MergeOrderRowUI::TryWireBtnAccomplish() {
    if (!btnAccomplish)
        btnAccomplish = Owner().GetAt<Button>("Commit/BtnAccomplish");
    // When the usual path leads nowhere, the button is searched by name among all the row's
    // children.
    if (!btnAccomplish) {
        const auto buttons = Owner().GetAllInChildren<Button>(Search::All);
        const auto named =
            std::ranges::find(buttons, "BtnAccomplish", [](Ref<Button> each) { return each->Owner().Name(); });
        if (named == buttons.end())
            return;
        btnAccomplish = *named;
    }
    // This runs on each refresh, so the old registration goes before the new one is added; one
    // click then leads to one call.
    btnAccomplish->onClick.Remove<&MergeOrderRowUI::OnClickOneTask>(this);
    btnAccomplish->onClick.Add<&MergeOrderRowUI::OnClickOneTask>(this);
}

void MergeOrderRowUI::ShowAccomplishButtonWithPulse() {
    const Ref<Node> button = GetAccomplishButtonRect();
    if (!button)
        return;
    Show(button, true);
    // The old pulse may stop at any size, so the scale returns to 1 before a new pulse starts from
    // it.
    _btnAccomplishPulseTween.Kill();
    button->SetLocalScale(1);
    if (accomplishPulseEnabled)
        _btnAccomplishPulseTween = StartBreathing(*button, accomplishPulseAmplitude, accomplishPulseHz);
}

void MergeOrderRowUI::HideAccomplishButtonImmediate() {
    // Killed first, so that the pulse cannot change the scale again after the reset.
    _btnAccomplishPulseTween.Kill();
    if (const Ref<Node> button = GetAccomplishButtonRect()) {
        button->SetLocalScale(1);
        Show(button, false);
    }
}

Ref<Node> MergeOrderRowUI::GetAccomplishButtonRect() const {
    return btnAccomplish ? &btnAccomplish->Owner() : nullptr;
}

}  // namespace merge
