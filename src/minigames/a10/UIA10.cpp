/*
 * Runs a level of the food-serving game: orders join the queue on a timer, a click on a disk
 * reserves a place for its food, and the food flies there before the reservation is applied. Init
 * clears the old level before it looks up the new one; OnUpdate then checks for the end and sends
 * in the next order. pendingFlyAnimations holds back the result while food is in the air.
 */
#include "minigames/a10/UIA10.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace minigames {

using namespace engine;

namespace {

constexpr float FirstSpawnDelay = 1;
constexpr float LandingScale = 0.75f;

}  // namespace

void UIA10::Describe(TypeBuilder<UIA10>& type) {
    type.Base<MiniGame>()
        .Field("Config", &UIA10::Config)
        .Field("area", &UIA10::area)
        .Field("tracking", &UIA10::tracking)
        .Field("img_bg", &UIA10::img_bg)
        .Field("spawnInterval", &UIA10::spawnInterval)
        .Field("flyFoodDuration", &UIA10::flyFoodDuration);
}

void UIA10::Init(int level, LevelCallback onCompleted, LevelCallback onFail, LevelCallback onClose) {
    // Comes first, since EndGame below needs the new callbacks and a cleared isEnded.
    BeginLevel(std::move(onCompleted), std::move(onFail), std::move(onClose));
    ClearLevel();
    currentLevel = level;
    currentConfig = FindLevel();
    if (!currentConfig) {
        // The callback may destroy the view or start another level, so nothing is touched after
        // it.
        EndGame(Result::Failed, level);
        return;
    }
    if (img_bg) {
        img_bg->SetSprite(currentConfig->Bg);
        img_bg->SetNativeSize();
    }
    if (currentConfig->WinCountRequest <= 0 && currentConfig->FailCountRequest <= 0)
        Log(LogLevel::Warning,
            fmt::format("{0} level {1} has no win/fail thresholds and will not end automatically.", "UIA10", level),
            this);
    // The handler holds a Ref, so a click that comes after the controller is gone returns false.
    area->InitMatrix(currentConfig->Foods,
                     [game = Ref(this)](Ref<UIDisk> disk) { return game && game->HandleFoodClicked(disk); });
    BindExitButton();
}

// Also runs before the first level and when parts of the view are missing, hence the null checks.
void UIA10::ClearLevel() {
    nextRequestIndex = 0;
    spawnTimer = 0;
    pendingFlyAnimations = 0;
    for (const Ref<Node> food : std::exchange(_flyingFoods, {}))
        DestroyNow(food);
    if (tracking)
        tracking->ResetTracking();
    if (area)
        area->InitMatrix({});
}

std::shared_ptr<LevelConfig> UIA10::FindLevel() const {
    // Without a Config this check is passed over, so that the lookup below logs the missing
    // configuration instead.
    if (Config && (!area || !tracking)) {
        Log(LogLevel::Error, "UIA10 init failed: the food area or the customer queue is missing.", this);
        return nullptr;
    }
    const std::string_view notFound = "UIA10 init failed: level {0} was not found.";
    return FindLevelTemplate(
        Config ? &Config->Levels : nullptr, currentLevel,
        {.noConfig = "UIA10 init failed: Config is missing.", .outOfRange = notFound, .emptyEntry = notFound});
}

void UIA10::OnUpdate() {
    // May end the level, and its callback may start another, so the state is asked again before
    // spawning.
    TryEndGame();
    if (IsLevelInPlay())
        SpawnWhenDue();
}

void UIA10::SpawnWhenDue() {
    if (nextRequestIndex >= currentConfig->Requests.size())
        return;
    spawnTimer += The<Time>().Delta();
    // The first order need not wait for a long interval: with an interval of 5 it comes after 1
    // second, and the later ones 5 seconds apart.
    if (spawnTimer >= spawnInterval || (nextRequestIndex == 0 && spawnTimer >= FirstSpawnDelay)) {
        spawnTimer = 0;
        tracking->Enqueue(currentConfig->Requests[nextRequestIndex++]);
    }
}

void UIA10::TryEndGame() {
    if (!IsLevelInPlay() || pendingFlyAnimations > 0)
        return;
    const auto reached = [](int count, int threshold) { return threshold > 0 && count >= threshold; };
    // The win is tested first, so it counts when both thresholds are reached at once.
    if (reached(tracking->CompleteFoodRequest, currentConfig->WinCountRequest))
        EndGame(Result::Completed, currentLevel);
    else if (reached(tracking->FailFoodRequest, currentConfig->FailCountRequest))
        EndGame(Result::Failed, currentLevel);
}

bool UIA10::HandleFoodClicked(Ref<UIDisk> disk) {
    if (!IsLevelInPlay() || !disk)
        return false;
    const std::optional<UITracking::Reservation> reserved = tracking->TryReserveFoodRequest(disk->FoodName);
    if (reserved) {
        // Counted before the flight starts, because a food without a sprite or a target lands
        // inside the call and takes the count back at once.
        ++pendingFlyAnimations;
        PlayFoodFlyAnimation(*disk, reserved->disk, reserved->place, [this, to = *reserved] {
            if (tracking)
                tracking->ApplyReservedFoodRequest(to.disk, to.place);
            --pendingFlyAnimations;
            TryEndGame();
        });
    }
    TryEndGame();
    return reserved.has_value();
}

void UIA10::PlayFoodFlyAnimation(const UIDisk& source, Ref<UIDisk> target, int place, const Tween::Callback& onLanded) {
    const std::shared_ptr<Sprite> sprite = source.GetFirstFoodSprite();
    if (!sprite || !target) {
        // Landing at once still applies the reservation and lowers the count; otherwise the level
        // could not end.
        onLanded();
        return;
    }
    const Node& from = *source.GetFirstFoodRectTransform();
    // Without a node for that place, the food flies to the disk itself.
    const Node& to = target->GetFoodRectTransform(place) ? *target->GetFoodRectTransform(place) : target->Owner();
    Node& food = UIDisk::CreateFoodImage("fly_food", Owner(), sprite).Owner();
    food.SetSize(from.Size());
    food.SetPosition(from.Position());
    std::erase(_flyingFoods, Ref<Node>());
    _flyingFoods.emplace_back(food);

    // Both tweens have the owner as their target, which is how OnPaused and OnResumed reach them.
    Tween::Scale(food, LandingScale, flyFoodDuration).SetEase(Ease::InOutQuad).SetTarget(Owner());
    Tween::MoveLocal(food, Owner().ToLocal(to.Position()), flyFoodDuration)
        .SetEase(Ease::InOutQuad)
        .SetTarget(Owner())
        .OnComplete([game = Ref(this), onLanded, flown = Ref(food)] {
            // onLanded holds a bare this pointer, so it may run only while the controller exists.
            if (game)
                onLanded();
            Destroy(flown);
        });
}

void UIA10::OnPaused() {
    if (tracking)
        tracking->Pause();
    Tween::PauseAll(Owner());
}

void UIA10::OnResumed() {
    if (tracking)
        tracking->Resume();
    Tween::PlayAll(Owner());
}

// Starts a random level with callbacks that only log; without a Config, Init reports the level as
// failed.
void UIA10::Test() {
    const int level = The<Random>().Range(0, Config ? static_cast<int>(Config->Levels.size()) : 0);
    Init(
        level, [](int id) { LogInfo("关卡{0}过关", id); }, [](int id) { LogInfo("关卡{0}失败", id); },
        [level](int) { LogInfo("关卡{0}关闭", level); });
}

}  // namespace minigames
