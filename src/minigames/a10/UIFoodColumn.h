#pragma once

#include "minigames/a10/UIDisk.h"

namespace minigames {

/// Answers a tap on a plate: true takes the plate away.
using FoodTapHandler = std::function<bool(engine::Ref<UIDisk>)>;

/// A stack of single-food plates, of which only the top one can be tapped.
class UIFoodColumn final : public engine::Component {
public:
    static constexpr float BottomDiskCenterY = 112.5f;
    static constexpr float StackStepY = 60.1f;

    static void Describe(engine::TypeBuilder<UIFoodColumn>& type);

    /// The first name is the top plate.
    void Init(const std::vector<std::string>& foodNames, FoodTapHandler onFoodClicked = {});
    void Clear();
    engine::Ref<UIDisk> TopDisk() const { return disks.empty() ? nullptr : disks.back(); }
    /// For authoring: a plate of every food.
    void Test();

    std::shared_ptr<A10Config> Config;
    engine::Ref<UIDisk> diskTemplate;

private:
    void RefreshClickableDisk();
    void OnDiskClicked(engine::Ref<UIDisk> disk);

    std::vector<engine::Ref<UIDisk>> disks;  ///< the bottom one first
    FoodTapHandler onFoodClicked;
};

}  // namespace minigames
