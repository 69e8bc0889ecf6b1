#pragma once

#include <memory>
#include <string>

#include "engine/ui/Image.h"
#include "merge/model/MergeGrid.h"

namespace engine {
class Animator;
class SkeletonGraphic;
}  // namespace engine

namespace merge {

class MergeGridView;

/// Shows one cell of the board: its item, lock or box, the selection frame and the marks. It finds its parts by their
/// names, and any of them may be missing.
class MergeGridCellView final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<MergeGridCellView>& type);

    void Setup(engine::Ref<MergeGridView> owner, Cell cell, engine::Vec2 homePosition);

    Cell Place() const { return _cell; }
    int Col() const { return _cell.col; }
    int Row() const { return _cell.row; }
    engine::Vec2 HomePosition() const { return _homePosition; }
    engine::Node& Rect() const { return Owner(); }
    engine::Ref<engine::Node> IconRect() const;
    std::shared_ptr<engine::Sprite> CurrentIconSprite() const { return _icon ? _icon->GetSprite() : nullptr; }

    void ApplyVisual(int materialOrEmpty, std::shared_ptr<engine::Sprite> sprite, bool canProduce);
    void SetSelected(bool selected);
    void ResetToHome() { Owner().SetAnchoredPosition(_homePosition); }
    /// While a copy of the icon flies in a swap or to an order.
    void SetSwapIconHidden(bool hidden);
    void SetIconHiddenForDrag(bool hidden);

    /// The marks show only over a visible icon.
    void SetOrderMarks(bool highlight, bool allDone, bool check);
    void SetCheckNodeVisible(bool visible) { SetOrderMarks(_orderHighlight, _orderAllDone, visible); }
    void SetOrderHighlight(bool highlight) { SetOrderMarks(highlight, _orderAllDone, _checkVisible); }
    void SetOrderAllDone(bool allDone) { SetOrderMarks(_orderHighlight, allDone, _checkVisible); }
    void UpdateOrderMarksVisibility();

    /// Also plays the opening, when the cell has just ceased to be a box.
    void RefreshLockAndBoxOverlays();
    void ApplyLockAndBoxOverlayVisuals();

    engine::Ref<engine::Node> lockedNodeOverride;
    engine::Ref<engine::Node> boxNodeOverride;
    engine::Ref<engine::Node> boxBombNodeOverride;
    std::string boxBombAnimationName;
    std::string selectAnimStateName = "ImgSelect";
    int selectAnimLayer = 0;
    float selectAnimNormalizedTime = 0;

private:
    void FindParts();
    const MergeGrid* Grid() const;
    bool IsBox() const { return Grid() && Grid()->IsCellBox(_cell); }
    void ShowSelection(bool shown);
    void PlayBoxOpening();
    void EndBoxOpening();

    engine::Ref<MergeGridView> _owner;
    Cell _cell;
    engine::Vec2 _homePosition;

    engine::Ref<engine::Image> _rootImage;
    engine::Color _defaultRootColor;
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Image> _itemBg;
    engine::Ref<engine::Node> _checkNode;
    engine::Ref<engine::Node> _canProduceNode;
    engine::Ref<engine::SkeletonGraphic> _canProduceSpine;
    engine::Ref<engine::Node> _selectBg;
    engine::Ref<engine::Node> _imgSelect;
    engine::Ref<engine::Animator> _imgSelectAnimator;
    engine::Ref<engine::Node> _lockedNode;
    engine::Ref<engine::Node> _boxNode;
    engine::Ref<engine::Node> _boxBombGo;
    engine::Ref<engine::SkeletonGraphic> _boxBombSpine;
    std::shared_ptr<engine::Sprite> _itemBgNotAllDoneSprite;
    std::shared_ptr<engine::Sprite> _itemBgAllDoneSprite;

    int _lastAppliedMaterialOrEmpty = MergeGrid::Empty;
    bool _forceHideIcon = false;
    bool _iconHiddenForDrag = false;
    bool _isSelected = false;
    bool _checkVisible = false;
    bool _orderHighlight = false;
    bool _orderAllDone = false;
    bool _canProduceVisible = false;
    bool _canProduceActiveLastFrame = false;
    bool _cachedGridCellWasBox = false;
    bool _boxBombPlaybackActive = false;
};

}  // namespace merge
