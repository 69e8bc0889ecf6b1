/*
 * Builds the food pictures of a plate, lights them place by place and passes taps on to a handler.
 * Both kinds of plate are filled through `AddPlaces`, which first clears the old food, so a plate
 * can be filled again. `foodImages` and `foodOkStates` run in parallel, with place n at index n -
 * 1, and `OkCount` follows the lit ones. The `completed` flag decides whether lighting the last
 * place raises `onComplete`.
 */
#include "minigames/a10/UIDisk.h"

#include "engine/core/Random.h"
#include "engine/ui/Button.h"

namespace minigames {

using namespace engine;

namespace {

// Spreads the places evenly on a circle, counter-clockwise from the lower left. Four places get
// -135, -45, 45 and 135 degrees, so the first lies near (-32.5, -32.5) and the second near (32.5,
// -32.5). A lone place goes in the middle.
Vec2 PlacePosition(int index, int count) {
    if (count == 1)
        return Vec2(0);
    const float degrees = 360.0f / static_cast<float>(count) * static_cast<float>(index) + UIDisk::StartAngle;
    return UIDisk::FoodRadius * Vec2(std::cos(degrees * DegreesToRadians), std::sin(degrees * DegreesToRadians));
}

}  // namespace

void UIDisk::Describe(TypeBuilder<UIDisk>& type) {
    type.Base<Component>()
        .Field("GreyMat", &UIDisk::GreyMat)
        .Field("Config", &UIDisk::Config)
        .Field("lst_foods", &UIDisk::lst_foods)
        .Field("img_great", &UIDisk::img_great);
}

Image& UIDisk::CreateFoodImage(std::string name, Node& parent, std::shared_ptr<Sprite> food) {
    Image& image = *Node::CreateRect(std::move(name), parent)->Add<Image>();
    image.SetSprite(std::move(food));
    image.SetPreserveAspect(true);
    image.raycastTarget = false;
    return image;
}

void UIDisk::InitFood(int count, const std::string& foodName) {
    completed = false;
    AddPlaces(count, foodName);
    for (const Ref<Image> image : foodImages)
        image->SetMaterial(GreyMat);
}

void UIDisk::InitSingleFood(const std::string& foodName) {
    // Set before the place is lit, so that filling a single-food plate does not raise
    // `onComplete`.
    completed = true;
    AddPlaces(1, foodName);
    SetFoodOk(1);
}

void UIDisk::AddPlaces(int count, const std::string& foodName) {
    // Looked up before the clearing, because `foodName` may refer to this plate's own `FoodName`,
    // which `ClearFoods` empties.
    const std::shared_ptr<Sprite> food = Config ? Config->FindFood(foodName) : nullptr;
    ClearFoods();
    // From here on a failure leaves an empty plate whose `MaxCount` is 0, and `IsAllFoodOk` is
    // false for it.
    if (count <= 0 || !lst_foods)
        return;
    if (!food) {
        Log(LogLevel::Warning, "UIDisk cannot find food sprite named " + foodName + ".", this);
        return;
    }
    FoodName = food->name;
    MaxCount = count;
    for (int i = 0; i < count; ++i) {
        Image& image = CreateFoodImage(fmt::format("food_{0}", i + 1), *lst_foods, food);
        Node& place = image.Owner();
        place.SetAnchors(lst_foods->AnchorMin(), lst_foods->AnchorMax());
        place.SetPivot(lst_foods->Pivot());
        place.SetSize(lst_foods->Size());
        place.SetAnchoredPosition(PlacePosition(i, count));
        foodImages.emplace_back(image);
    }
    foodOkStates.assign(count, false);
    SortPlaces();
    HideGreat();
}

// Orders the siblings from the highest place to the lowest, and from left to right at equal
// height, so that nearer food overlaps what is behind it. With four places the order is 4, 3, 1,
// 2. `foodImages` itself stays in place order, because it is indexed by place.
void UIDisk::SortPlaces() const {
    std::vector<Ref<Image>> backToFront = foodImages;
    std::ranges::sort(backToFront, {}, [](Ref<Image> image) {
        const Vec2 position = image->Owner().AnchoredPosition();
        return std::pair(-RoundToInt(position.y * 100), position.x);  // rounded, so that level places are equal
    });
    for (int index = 0; const Ref<Image> image : backToFront)
        image->Owner().SetSiblingIndex(index++);
}

void UIDisk::ClearFoods() {
    greatTween.Kill();
    foodImages.clear();
    foodOkStates.clear();
    FoodName.clear();
    MaxCount = OkCount = 0;
    // Goes by the name prefix that `AddPlaces` gives, so other children of the list survive.
    if (lst_foods)
        for (const Ref<Node> child : lst_foods->Children())
            if (child->Name().starts_with("food_"))
                Destroy(child);
}

void UIDisk::SetFoodOk(int place) {
    // Ignoring a place that is already lit keeps `OkCount` equal to the number of lit places.
    if (place < 1 || place > std::ssize(foodOkStates) || foodOkStates[place - 1])
        return;
    foodOkStates[place - 1] = true;
    ++OkCount;
    if (const Ref<Image> image = foodImages[place - 1])
        image->SetMaterial(nullptr);
    // The exchange lets the event fire once per filling.
    if (IsAllFoodOk() && !std::exchange(completed, true))
        onComplete();
}

void UIDisk::ShowGreat() {
    if (!img_great)
        return;
    img_great->SetActive(true);
    // A pulse still running would fight the new one over the scale.
    greatTween.Kill();
    img_great->SetLocalScale(0);
    greatTween = Tween::Sequence(*img_great)
                     .Append(Tween::Scale(*img_great, 1.15f, 0.25f).SetEase(Ease::OutBack))
                     .Append(Tween::Scale(*img_great, 1, 0.12f).SetEase(Ease::InOutSine));
}

void UIDisk::HideGreat() const {
    if (img_great)
        img_great->SetActive(false);
}

void UIDisk::SetClickHandler(ClickHandler handler) {
    clickHandler = std::move(handler);
    Ref<Image> image = Owner().Get<Image>();
    if (!image) {
        image = Owner().Add<Image>();
        // Invisible, but it gives the button a graphic that taps can hit.
        image->SetAlpha(0);
    }
    image->raycastTarget = clickHandler != nullptr;
    // The button is wired only once. Later calls just swap the handler, so a tap never runs it
    // twice.
    if (!clickButton) {
        clickButton = Owner().GetOrAdd<Button>();
        clickButton->SetTargetGraphic(image);
        clickButton->onClick.Add<&UIDisk::OnClick>(this);
    }
    clickButton->SetInteractable(clickHandler != nullptr);
}

void UIDisk::OnClick() {
    if (const ClickHandler handler = clickHandler)  // a copy, since it may be replaced while it runs
        handler(*this);
}

std::shared_ptr<Sprite> UIDisk::GetFirstFoodSprite() const {
    return GetFirstFoodRectTransform() ? foodImages.front()->GetSprite() : nullptr;
}

Ref<Node> UIDisk::GetFoodRectTransform(int place) const {
    if (place < 1 || place > std::ssize(foodImages) || !foodImages[place - 1])
        return nullptr;
    return foodImages[place - 1]->Owner();
}

void UIDisk::TestInitFood() {
    const int count = The<Random>().Range(1, 5);
    InitFood(count, Config ? A10Config::PickFoodName(Config->GetValidFoodNames()) : "");
}

void UIDisk::TestSetFoodOk() {
    // When every place is lit, `find` returns the end and the place is one past the last, which
    // `SetFoodOk` ignores.
    SetFoodOk(static_cast<int>(std::ranges::find(foodOkStates, false) - foodOkStates.begin()) + 1);
}

}  // namespace minigames
