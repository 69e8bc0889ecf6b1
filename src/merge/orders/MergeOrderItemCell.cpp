/*
 * Fills one item of an order row with its picture and marks. References left empty are looked up
 * by child name on wake; SetData then changes picture and marks together, while RefreshState
 * changes the marks alone.
 */
#include "merge/orders/MergeOrderItemCell.h"

#include "merge/Views.h"

namespace merge {

using namespace engine;

void MergeOrderItemCell::Describe(TypeBuilder<MergeOrderItemCell>& type) {
    type.Base<Component>()
        .Field("bgGreen", &MergeOrderItemCell::bgGreen)
        .Field("icon", &MergeOrderItemCell::icon)
        .Field("check", &MergeOrderItemCell::check);
}

void MergeOrderItemCell::OnWake() {
    if (!bgGreen)
        bgGreen = Owner().Find("BgGreen");
    if (!icon)
        icon = Owner().GetAt<Image>("icons/icon");
    if (!check)
        check = Owner().Find("Check");
}

void MergeOrderItemCell::SetData(std::shared_ptr<Sprite> sprite, bool satisfied, bool orderComplete) {
    if (icon) {
        // Must precede the move below, which takes the pointer away. A null sprite switches the
        // image off.
        icon->SetEnabled(sprite != nullptr);
        icon->SetSprite(std::move(sprite));
        if (icon->GetSprite())
            icon->SetNativeSize();
    }
    RefreshState(satisfied, orderComplete);
}

void MergeOrderItemCell::RefreshState(bool satisfied, bool orderComplete) {
    // The background follows the whole order, the check only this item.
    Show(bgGreen, orderComplete);
    SetCheckVisible(satisfied);
}

void MergeOrderItemCell::SetCheckVisible(bool visible) {
    Show(check, visible);
}

}  // namespace merge
