/*
 * Looks up the food game's assets by name and generates random levels whose plates cover what is
 * ordered. GenerateLevel sizes the stacks, GenerateRequests draws orders that fit into them, and
 * FillFoods lays out the ordered foods before it pads the rest. The order of these steps matters,
 * since each works on the result of the one before.
 */
#include "minigames/a10/A10Config.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"

namespace minigames {

using namespace engine;

namespace {

template <class T>
T Pick(const std::vector<T>& list) {
    // Range leaves out its upper end: a list of three gives the indices 0 to 2.
    return list.empty() ? T() : list[The<Random>().Range(0, static_cast<int>(list.size()))];
}

template <class T>
std::shared_ptr<T> Named(const std::vector<std::shared_ptr<T>>& assets, std::string_view name) {
    // Empty slots are skipped, and of two assets with the same name the first is found.
    const auto found = std::ranges::find_if(assets, [&](const auto& asset) { return asset && asset->name == name; });
    return found == assets.end() ? nullptr : *found;
}

void AddOnce(A10Config::Names& names, const std::string& name) {
    if (!name.empty() && std::ranges::count(names, name) == 0)
        names.push_back(name);
}

}  // namespace

void FoodRequest::Describe(TypeBuilder<FoodRequest>& type) {
    type.Field("CustomerSpine", &FoodRequest::CustomerSpine)
        .Field("FoodName", &FoodRequest::FoodName)
        .Field("Count", &FoodRequest::Count);
}

void FoodRowConfig::Describe(TypeBuilder<FoodRowConfig>& type) {
    type.Field("Foods", &FoodRowConfig::Foods);
}

void FoodColumnConfig::Describe(TypeBuilder<FoodColumnConfig>& type) {
    type.Field("Rows", &FoodColumnConfig::Rows);
}

void LevelConfig::Describe(TypeBuilder<LevelConfig>& type) {
    type.Field("WinCountRequest", &LevelConfig::WinCountRequest)
        .Field("FailCountRequest", &LevelConfig::FailCountRequest)
        .Field("Bg", &LevelConfig::Bg)
        .Field("Requests", &LevelConfig::Requests)
        .Field("Foods", &LevelConfig::Foods);
}

void A10Config::Describe(TypeBuilder<A10Config>& type) {
    type.Field("Spines", &A10Config::Spines)
        .Field("Foods", &A10Config::Foods)
        .Field("Bgs", &A10Config::Bgs)
        .Field("Levels", &A10Config::Levels);
}

std::shared_ptr<Sprite> A10Config::FindFood(std::string_view foodName) const {
    return Named(Foods, foodName);
}

std::shared_ptr<SkeletonData> A10Config::FindSpine(std::string_view spineName) const {
    return Named(Spines, spineName);
}

void A10Config::GenRandomLevel() {
    const Names foodNames = GetValidFoodNames();
    Levels.clear();
    // Six columns of ten-plate stacks hold 60, 120 and 180 plates, so the later levels have more
    // plates and fewer orders.
    for (const auto& [rows, orderCount] : {std::pair{1, 18}, {2, 13}, {3, 8}})
        Levels.push_back(std::make_shared<LevelConfig>(GenerateLevel(foodNames, 6, rows, 10, orderCount, RandomBg())));
}

LevelConfig A10Config::GenerateLevel(const Names& foodNames, int columns, int rows, int platesPerStack, int orderCount,
                                     std::shared_ptr<Sprite> bg) const {
    LevelConfig level;
    level.Bg = std::move(bg);
    // Every stack gets its full size here with empty names, because FillFoods only overwrites
    // plates and adds none.
    level.Foods.assign(columns, {std::vector(rows, FoodRowConfig{Names(platesPerStack)})});
    // Without foods the level has blank plates, no orders and both thresholds at 0.
    if (foodNames.empty())
        return level;
    level.Requests = GenerateRequests(foodNames, orderCount, columns * rows * platesPerStack);
    FillFoods(level);
    level.WinCountRequest = level.FailCountRequest = 3;
    return level;
}

A10Config::Orders A10Config::GenerateRequests(const Names& foodNames, int orderCount, int room) const {
    constexpr int Fewest = 2;
    constexpr int Most = 4;
    Orders orders;
    if (foodNames.empty() || room < Fewest)
        return orders;
    // One plate is held back, which keeps the total below the room.
    int budget = room - 1;
    // At two plates an order, the budget limits how many orders there can be, so fewer than
    // orderCount may come out.
    for (int left = std::min(orderCount, budget / Fewest); left > 0; --left) {
        FoodRequest& order = *orders.emplace_back(std::make_shared<FoodRequest>());
        // Leaves two plates for each order still to come. With room 10 and three orders the budget
        // is 9: the first takes at most min(9 - 4, 4) = 4, then the second at most min(5 - 2, 4) =
        // 3, and the last can still have 2.
        order.Count = The<Random>().Range(Fewest, std::min(budget - Fewest * (left - 1), Most) + 1);
        order.FoodName = PickFoodName(foodNames);
        order.CustomerSpine = RandomSpineName();
        budget -= order.Count;
    }
    return orders;
}

// One entry for each plate, so an order of three adds its food three times.
A10Config::Names A10Config::GetRequiredFoods(const Orders& orders) {
    Names foods;
    for (const auto& order : orders)
        if (order && order->Count > 0)
            foods.insert(foods.end(), order->Count, order->FoodName);
    return foods;
}

A10Config::Names A10Config::GetRequestFoodNames(const Orders& orders) {
    Names names;
    for (const auto& order : orders)
        if (order)
            AddOnce(names, order->FoodName);
    return names;
}

// Goes column by column and stack by stack. With 60 plates and 50 ordered, the first 50 follow the
// orders and the last 10 are drawn at random from the ordered foods, so no plate holds a food that
// nobody wants. Without orders the plates get empty names.
void A10Config::FillFoods(LevelConfig& level) {
    const Names required = GetRequiredFoods(level.Requests);
    const Names spare = GetRequestFoodNames(level.Requests);
    auto next = required.begin();
    for (FoodColumnConfig& column : level.Foods)
        for (FoodRowConfig& stack : column.Rows)
            for (std::string& food : stack.Foods)
                food = next != required.end() ? *next++ : PickFoodName(spare);
}

std::string A10Config::PickFoodName(const Names& foodNames) {
    return Pick(foodNames);
}

std::string A10Config::RandomSpineName() const {
    const std::shared_ptr<SkeletonData> spine = Pick(Spines);
    return spine ? spine->name : "";
}

std::shared_ptr<Sprite> A10Config::RandomBg() const {
    return Pick(Bgs);
}

// Each name is listed once, so a food that appears twice among the assets is not drawn more often.
A10Config::Names A10Config::GetValidFoodNames() const {
    Names names;
    for (const auto& food : Foods)
        if (food)
            AddOnce(names, food->name);
    return names;
}

}  // namespace minigames
