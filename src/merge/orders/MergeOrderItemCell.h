/*
 * Declares the component for a single item of an order row, which the row fills and also uses as
 * the target of the flying icon.
 */
#pragma once

#include <memory>

#include "engine/ui/Image.h"

namespace merge {

/// Shows one item that an order asks for.
class MergeOrderItemCell final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<MergeOrderItemCell>& type);

    // Null without an icon, which makes the row cut its flight short.
    engine::Ref<engine::Node> IconRect() const { return icon ? &icon->Owner() : nullptr; }
    void SetData(std::shared_ptr<engine::Sprite> sprite, bool satisfied, bool orderComplete);
    void RefreshState(bool satisfied, bool orderComplete);
    void SetCheckVisible(bool visible);

    void OnWake() override;

    // OnWake looks up only those references that are still empty.
    engine::Ref<engine::Node> bgGreen;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Node> check;
};

}  // namespace merge
