#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"
#include "merge/model/MergeOrder.h"
#include "merge/orders/MergeOrderItemCell.h"

namespace engine {
class Button;
}

namespace merge {

class MergeGridView;
class MergeOrdersView;

/// Shows one order, offers its accomplish button when the board can fill it, and carries out the submission.
class MergeOrderRowUI final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<MergeOrderRowUI>& type);

    void Init(engine::Ref<MergeOrdersView> owner, std::shared_ptr<const MergeGameConfig> config,
              std::shared_ptr<MergeGrid> grid, engine::Ref<MergeGridView> gridView);
    void BindOrderIndex(int slot) { _orderIndex = slot; }
    void Apply(const MergeOrderDefinition& order, const OrderProgress& progress);
    /// Shows or hides the button, and tells whether the order can be submitted now.
    bool RefreshOrder(bool changed = false);
    bool OrderIsCanComplete() const;

    engine::Ref<MergeOrderItemCell> GetItemCell(int position) const;
    void EnsureItemCellCount(int count);
    void WireItemCells();
    /// Puts the row's listener behind all others on the button.
    void TryWireBtnAccomplish();
    void ShowAccomplishButtonWithPulse();
    void HideAccomplishButtonImmediate();
    engine::Ref<engine::Node> GetAccomplishButtonRect() const;

    void OnClickOneTask();
    void CompleteOrderRequest();
    engine::Routine PlayExitAnimation(std::function<void()> onFinished = {});
    bool IsPlayingAnimation() const { return _playingLeaveAnimation; }

    void OnWake() override;
    void OnEnable() override { RefreshOrder(); }

    engine::Ref<engine::Node> itemArea;
    std::vector<engine::Ref<MergeOrderItemCell>> itemCells{{}, {}};
    engine::Ref<engine::Button> btnAccomplish;
    bool accomplishPulseEnabled = true;
    float accomplishPulseAmplitude = 0.08f;
    float accomplishPulseHz = 1.2f;

private:
    engine::Ref<MergeOrderItemCell> ConfiguredCell(int position) const;
    engine::Ref<MergeOrderItemCell> FindOrMakeItemCell(int position) const;

    engine::Routine CoSubmitOrder(int slot, MergeOrderDefinition order);
    engine::Routine CoFlyMaterialsSequenceToOrder(std::vector<Cell> planned);
    /// Takes the planned cells, or others if those no longer hold the order's items. False when the board lacks them.
    bool ConsumeOrder(const MergeOrderDefinition& order, const std::vector<Cell>& planned);
    void SetItemsInFlight(const std::vector<Cell>& cells, bool inFlight);

    engine::Ref<MergeOrdersView> _owner;
    std::shared_ptr<const MergeGameConfig> _config;
    std::shared_ptr<MergeGrid> _grid;
    engine::Ref<MergeGridView> _gridView;
    std::vector<engine::Ref<MergeOrderItemCell>> _resolvedItemCells;

    int _orderIndex = -1;
    MergeOrderDefinition _def;
    std::vector<bool> _eachSlotOk;
    bool _done = false;
    bool _isSubmitting = false;
    bool _playingLeaveAnimation = false;
    engine::Tween _leaveTween;
    engine::Tween _btnAccomplishPulseTween;
};

}  // namespace merge
