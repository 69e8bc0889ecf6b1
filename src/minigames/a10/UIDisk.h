#pragma once

#include <functional>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "minigames/a10/A10Config.h"

namespace engine {
class Button;
}

namespace minigames {

/// A plate: a customer's, with a ring of places that are grey until served, or one with a single food to be tapped.
/// Places count from 1.
class UIDisk final : public engine::Component {
public:
    using ClickHandler = std::function<void(UIDisk&)>;

    static constexpr float FoodRadius = 46;
    static constexpr float StartAngle = -135;

    static void Describe(engine::TypeBuilder<UIDisk>& type);
    /// A picture of food that keeps its shape and takes no taps.
    static engine::Image& CreateFoodImage(std::string name, engine::Node& parent, std::shared_ptr<engine::Sprite> food);

    void InitFood(int count, const std::string& foodName);
    void InitSingleFood(const std::string& foodName);
    void SetFoodOk(int place);
    bool IsAllFoodOk() const { return MaxCount > 0 && OkCount == MaxCount; }
    void ShowGreat();
    void PauseEffects() const { greatTween.Pause(); }
    void ResumeEffects() const { greatTween.Play(); }
    /// The plate takes taps only while it has a handler.
    void SetClickHandler(ClickHandler handler);

    std::shared_ptr<engine::Sprite> GetFirstFoodSprite() const;
    engine::Ref<engine::Node> GetFirstFoodRectTransform() const { return GetFoodRectTransform(1); }
    engine::Ref<engine::Node> GetFoodRectTransform(int place) const;

    /// For authoring: a random order, and the next of its places served.
    void TestInitFood();
    void TestSetFoodOk();

    void OnStart() override { HideGreat(); }
    void OnDestroy() override { greatTween.Kill(); }

    std::shared_ptr<engine::Material> GreyMat;
    std::shared_ptr<A10Config> Config;
    engine::Ref<engine::Node> lst_foods;
    engine::Ref<engine::Node> img_great;

    std::string FoodName;
    int MaxCount = 0;
    int OkCount = 0;
    /// The last place has been served.
    engine::Event<> onComplete;

private:
    void ClearFoods();
    void AddPlaces(int count, const std::string& foodName);
    void SortPlaces() const;
    void HideGreat() const;
    void OnClick();

    std::vector<engine::Ref<engine::Image>> foodImages;
    std::vector<bool> foodOkStates;
    engine::Tween greatTween;
    bool completed = false;
    ClickHandler clickHandler;
    engine::Ref<engine::Button> clickButton;
};

}  // namespace minigames
