#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/skeleton/SkeletonData.h"

namespace minigames {

/// What one customer wants.
struct FoodRequest {
    static void Describe(engine::TypeBuilder<FoodRequest>& type);

    std::string CustomerSpine;
    std::string FoodName;
    int Count = 0;
};

/// One stack of plates, the top one first.
struct FoodRowConfig {
    static void Describe(engine::TypeBuilder<FoodRowConfig>& type);

    std::vector<std::string> Foods;
};

struct FoodColumnConfig {
    static void Describe(engine::TypeBuilder<FoodColumnConfig>& type);

    std::vector<FoodRowConfig> Rows;
};

struct LevelConfig {
    static void Describe(engine::TypeBuilder<LevelConfig>& type);

    int WinCountRequest = 0;   ///< served orders that win; 0 for never
    int FailCountRequest = 0;  ///< missed orders that lose; 0 for never
    std::shared_ptr<engine::Sprite> Bg;
    std::vector<std::shared_ptr<FoodRequest>> Requests;  ///< in the order of arrival
    std::vector<FoodColumnConfig> Foods;
};

/// The customers, foods and levels of the food-serving game. Customers and foods go by the names of their assets.
class A10Config final : public engine::Asset {
public:
    using Names = std::vector<std::string>;
    using Orders = std::vector<std::shared_ptr<FoodRequest>>;

    static void Describe(engine::TypeBuilder<A10Config>& type);

    /// Both are null when nothing has that name.
    std::shared_ptr<engine::Sprite> FindFood(std::string_view foodName) const;
    std::shared_ptr<engine::SkeletonData> FindSpine(std::string_view spineName) const;

    /// For authoring: replaces the levels by three random ones. What follows it are its steps.
    void GenRandomLevel();
    LevelConfig GenerateLevel(const Names& foodNames, int columns, int rows, int platesPerStack, int orderCount,
                              std::shared_ptr<engine::Sprite> bg) const;
    /// Each wants two to four plates, and all together fewer than `room`.
    Orders GenerateRequests(const Names& foodNames, int orderCount, int room) const;
    static Names GetRequiredFoods(const Orders& orders);
    static Names GetRequestFoodNames(const Orders& orders);
    /// With what the orders need, in their order, and then with more of the same foods.
    static void FillFoods(LevelConfig& level);
    /// These three give nothing when there is nothing to pick from.
    static std::string PickFoodName(const Names& foodNames);
    std::string RandomSpineName() const;
    std::shared_ptr<engine::Sprite> RandomBg() const;
    Names GetValidFoodNames() const;

    std::vector<std::shared_ptr<engine::SkeletonData>> Spines;
    std::vector<std::shared_ptr<engine::Sprite>> Foods;
    std::vector<std::shared_ptr<engine::Sprite>> Bgs;
    std::vector<std::shared_ptr<LevelConfig>> Levels;
};

}  // namespace minigames
