#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "merge/orders/MergeOrderRowUI.h"

namespace merge {

/// The panel of up to three orders. It owns them, evaluates them whenever the board changes, and shows each in a row.
/// A slot only moves forward: not issued, issued, submitted. Slots outside 0 to 2 are ignored everywhere.
class MergeOrdersView final : public engine::Component {
public:
    static constexpr int OrderCount = 3;

    static void Describe(engine::TypeBuilder<MergeOrdersView>& type);

    void Init(std::shared_ptr<const MergeGameConfig> config, std::shared_ptr<MergeGrid> grid,
              engine::Ref<MergeGridView> view);

    void SetOrderDefinition(int slot, const MergeOrderDefinition& order);
    void IssuePresetFromInspector(int slot, int inspectorPresetIndex);
    void IssueGameplayOrder0() { IssuePresetFromInspector(0, 0); }
    void IssueGameplayOrder1() { IssuePresetFromInspector(1, 1); }
    void ClearOrderSlot(int slot);
    void Refresh();

    bool IsOrderSlotIssued(int slot) const { return IsSlot(slot) && _orderIssued[slot]; }
    bool CanSubmitOrder(int slot) const { return !_submitting && IsPending(slot); }
    int GetSubmittedCount() const;
    MergeOrderDefinition GetOrderDef(int slot) const { return IsSlot(slot) ? _orders[slot] : MergeOrderDefinition(); }
    /// The first pending slot, and the first whose order is complete; -1 when there is none.
    int ComputeDisplayedOrderIndex() const;
    int FindFirstSubmittableOrder() const;
    /// Copies as many of the pending orders as fit, and tells how many.
    int GetPendingOrders(std::span<MergeOrderDefinition> buffer) const;
    /// The row that shows a pending slot.
    engine::Ref<MergeOrderRowUI> GetRowUI(int slot) const;
    engine::Ref<MergeOrderRowUI> ResolveRowForSlot(int slot) const;
    /// The first pending slot that is complete and has its row on the screen.
    std::optional<int> TryGetFirstCompletedOrderIndex() const;
    /// The first two cells that the first complete order would take; the same one twice for a single item.
    std::optional<std::pair<Cell, Cell>> TryGetFirstSubmittablePlannedCells() const;
    static engine::Color IconColor() { return engine::Color::White(); }

    /// One submission runs at a time, from here until `EndSubmit`.
    bool TryBeginSubmit(int slot);
    void MarkSubmitted(int slot);
    void EndSubmit(int slot);
    void RaiseOrderFlightFinished() const { onOrderFinished(); }

    /// The centre of `source` as a point of `layer`.
    static engine::Vec2 WorldToAnchored(const engine::Node& layer, const engine::Node& source,
                                        engine::Ref<engine::Camera> camera);
    static engine::Ref<engine::Node> CreateFlyImage(engine::Ref<engine::Node> layer,
                                                    std::shared_ptr<engine::Sprite> sprite, engine::Vec2 point);
    /// The images pop, travel and are destroyed. A pair also raises `onOrderFinished`.
    engine::Routine CoFlySingleIcon(engine::Ref<engine::Node> image, engine::Vec2 start, engine::Vec2 end) const;
    engine::Routine CoFlyPair(engine::Ref<engine::Node> imageA, engine::Ref<engine::Node> imageB, engine::Vec2 startA,
                              engine::Vec2 startB, engine::Vec2 endA, engine::Vec2 endB) const;
    static float FlyEaseInOutCubic(float progress) { return engine::Eased(engine::Ease::InOutCubic, progress); }

    void OnStart() override;
    void OnLateUpdate() override;

    /// Once a slot, however often its order becomes complete.
    engine::Event<int> OrderFirstCompleted;
    engine::Event<> AllOrdersFirstCompleted;
    engine::Event<int> OrderCommittedAfterConsume;
    engine::Event<int> OrderSlotIssued;

    /// These four are for the form to wire. The first comes for each item that has become satisfied, the second when
    /// the items have flown, the third when they have left the board, and the last never.
    engine::Event<> onOrderProgressIncreased;
    engine::Event<> onOrderFinished;
    engine::Event<> onOrderSubmitted;
    engine::Event<> onAllOrdersSubmitted;

    engine::Ref<MergeOrderRowUI> orderRow;
    /// Otherwise `orderRow` alone shows the first pending slot.
    bool cloneRowsForActiveSlots = true;
    MergeOrderDefinition inspectorPreset0{{1, 2}};
    MergeOrderDefinition inspectorPreset1{{3, 4}};
    /// Is kept ahead of the rows.
    engine::Ref<engine::Node> pinnedFirstSibling;
    bool enforcePinnedFirstEveryFrame = true;
    float submitFlyPopDuration = 0.08f;
    float submitFlyPopMaxScale = 1.25f;
    float submitMaterialFlyDuration = 0.32f;
    float submitPauseAfterMaterialFly = 0;
    engine::Ref<MergeGridView> gridView;

private:
    template <class T>
    using PerSlot = std::array<T, OrderCount>;

    static constexpr bool IsSlot(int slot) { return slot >= 0 && slot < OrderCount; }
    bool IsPending(int slot) const { return IsOrderSlotIssued(slot) && !_submitted[slot]; }
    OrderProgress ProgressOf(int slot) const;
    void BuildRows();
    void ClampOrders();
    void RefreshSlot(int slot);
    void RaiseProgressEvents(int slot, const std::vector<bool>& eachSlotOk);
    void RaiseCompletionEvents(int slot);
    void PinFirstSibling() const;
    void LayOutRows() const;

    std::shared_ptr<MergeGrid> _grid;
    std::shared_ptr<const MergeGameConfig> _config;
    PerSlot<engine::Ref<MergeOrderRowUI>> _rowsBySlot;
    PerSlot<MergeOrderDefinition> _orders;
    PerSlot<bool> _orderIssued{};
    PerSlot<bool> _submitted{};
    PerSlot<bool> _wasCompleted{};
    PerSlot<std::vector<bool>> _prevEachMaterialSlotOk;
    bool _submitting = false;
    bool _allCompletedFired = false;
};

}  // namespace merge
