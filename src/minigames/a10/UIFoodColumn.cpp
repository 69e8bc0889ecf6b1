/*
 * Builds a stack of plates and keeps a click handler on the top one alone. A tap goes from the
 * plate to `OnDiskClicked`, which asks the `FoodTapHandler`; if that accepts, the plate is removed
 * and the next one becomes clickable.
 */
#include "minigames/a10/UIFoodColumn.h"

namespace minigames {

using namespace engine;

void UIFoodColumn::Describe(TypeBuilder<UIFoodColumn>& type) {
    type.Base<Component>().Field("Config", &UIFoodColumn::Config).Field("diskTemplate", &UIFoodColumn::diskTemplate);
}

void UIFoodColumn::Init(const std::vector<std::string>& foodNames, FoodTapHandler onFoodClicked) {
    Clear();
    this->onFoodClicked = std::move(onFoodClicked);
    // Walks the names backwards, since `disks` starts at the bottom and the first name belongs on
    // top.
    for (auto name = foodNames.rbegin(); name != foodNames.rend() && diskTemplate; ++name) {
        if (name->empty())
            continue;
        const Ref<UIDisk> disk = Clone(*diskTemplate, Owner());
        Node& node = disk->Owner();
        node.SetAnchors({0.5f, 0});
        node.SetPivot(Vec2(0.5f));
        // The height counts the plates made so far, so a skipped empty name leaves no gap. The
        // third plate sits at 112.5 + 2 * 60.1 = 232.7.
        node.SetAnchoredPosition({0, BottomDiskCenterY + StackStepY * static_cast<float>(disks.size())});
        node.SetLocalScale(1);
        node.SetLocalEuler(Vec3(0));
        disk->InitSingleFood(*name);
        disks.push_back(disk);
    }
    RefreshClickableDisk();
}

void UIFoodColumn::Clear() {
    disks.clear();
    onFoodClicked = nullptr;
    // Every child goes, so `diskTemplate` must not be a child of the column.
    for (const Ref<Node> child : Owner().Children())
        Destroy(child);
}

void UIFoodColumn::RefreshClickableDisk() {
    std::erase(disks, Ref<UIDisk>());
    const UIDisk::ClickHandler onClick = [column = Ref(this)](UIDisk& disk) {
        if (column)
            column->OnDiskClicked(disk);
    };
    for (const Ref<UIDisk> disk : disks)
        disk->SetClickHandler(disk == TopDisk() && onFoodClicked ? onClick : nullptr);
}

void UIFoodColumn::OnDiskClicked(Ref<UIDisk> disk) {
    // A copy, since the tap may end the level and its callback begin the next.
    const FoodTapHandler take = onFoodClicked;
    // A refused tap leaves the plate in place. `disk` is tested again after the call, which may
    // have cleared this stack.
    if (disk != TopDisk() || !take || !take(disk) || !disk)
        return;
    std::erase(disks, disk);
    Destroy(disk->Owner());
    RefreshClickableDisk();
}

void UIFoodColumn::Test() {
    Init(Config ? Config->GetValidFoodNames() : A10Config::Names());
}

}  // namespace minigames
