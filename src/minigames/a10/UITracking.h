#pragma once

#include <optional>
#include <unordered_map>

#include "minigames/a10/UIBar.h"
#include "minigames/a10/UIDisk.h"

namespace engine {
class SkeletonGraphic;
}

namespace minigames {

/// The queue of the food-serving game. For each order a plate, a customer and a timeout bar travel along the way; the
/// queue decides who gets a food, and counts the served and the missed.
class UITracking final : public engine::Component {
public:
    /// The place on a customer's plate that a food is bound for.
    struct Reservation {
        engine::Ref<UIDisk> disk;
        int place = 0;
    };

    static constexpr float Timeout = 15;
    static constexpr float AngryTriggerDelay = 10.5f;
    static constexpr float FinishedLoopDuration = 1;
    static constexpr std::string_view AnimAppear = "appear";
    static constexpr std::string_view AnimAppearLoop = "appear_loop";
    static constexpr std::string_view AnimHappy = "happy";
    static constexpr std::string_view AnimIdleAngry = "idle_angry";
    static constexpr std::string_view AnimAngryLoop = "angry_loop";
    static constexpr std::string_view AnimFinished = "finished";
    static constexpr std::string_view AnimFinishedLoop = "finished_loop";
    static constexpr std::string_view AnimOut = "out";

    static void Describe(engine::TypeBuilder<UITracking>& type);

    void Enqueue(std::shared_ptr<FoodRequest> request);
    /// The next place of the first customer who waits for this food. The last place serves the customer at once.
    std::optional<Reservation> TryReserveFoodRequest(std::string_view foodName);
    /// Lights a reserved place, when its food has landed.
    void ApplyReservedFoodRequest(engine::Ref<UIDisk> disk, int place);
    /// These two reserve a place and light it at once.
    std::optional<Reservation> TryUpdateFoodRequest(std::string_view foodName);
    void UpdateFoodRequest(const FoodRequest& request);
    void ResetTracking();
    void Pause() { SetPaused(true); }
    void Resume() { SetPaused(false); }

    /// For authoring: a random order, and a place of a random order served.
    void TestEnqueue();
    void TestUpdateFoodRequest();

    void OnWake() override { HideTemplates(); }
    void OnDestroy() override { ResetTracking(); }

    std::shared_ptr<A10Config> Config;
    engine::Ref<UIDisk> diskTemplate;
    engine::Ref<engine::Node> pos_start;
    engine::Ref<engine::Node> pos_end;
    engine::Ref<engine::Node> lst_character;
    engine::Ref<engine::SkeletonGraphic> characterTemplate;
    engine::Ref<engine::Node> lst_bar;
    engine::Ref<UIBar> barTemplate;

    int CompleteFoodRequest = 0;
    int FailFoodRequest = 0;

private:
    enum class CustomerAnimState { None, Idle, Angry, Finished, Removed };

    /// One order on its way. It owns its tweens, so they all end with it.
    struct State final : engine::Object {
        engine::Ref<UIDisk> Disk;
        std::shared_ptr<FoodRequest> Request;
        int CompleteCount = 0;  ///< the places reserved so far
        bool Finished = false;
        engine::Tween MoveTween;

        engine::Ref<UIBar> TimeoutBar;
        engine::Tween TimeoutBarTween;
        engine::Tween TimeoutBarMoveTween;

        engine::Ref<engine::SkeletonGraphic> Character;
        CustomerAnimState AnimState = CustomerAnimState::None;
        bool IsHappyPlaying = false;
        engine::Tween CharacterMoveTween;
        engine::Tween HappyTween;
        engine::Tween AngryTween;
        engine::Tween FinishedLoopTween;

        bool IsWaiting() const;
        void BeginAnimations();
        void PlayHappy();
        void PlayFinished();
        void CancelReactions() const;
        void RemoveCharacter();
        void RemoveBar() const;
        /// Plays `once`, and then `loop` over and over. Either may be empty.
        void Play(std::string_view once, std::string_view loop = {}) const;
        float DurationOf(std::string_view animation) const;
        engine::Tween After(float seconds, engine::Tween::Callback call);
    };

    engine::Ref<engine::Node> FindList(std::string_view name) const;
    void HideTemplates();
    std::shared_ptr<engine::SkeletonData> FindCustomerSpine(const std::string& spineName) const;
    void CreateCharacter(State& state) const;
    void CreateTimeoutBar(State& state) const;
    /// Shows a node at the plate's x, and moves it along with the plate.
    engine::Tween Accompany(State& state, engine::Node& node) const;

    Reservation Reserve(State& state);
    void CompleteRequest(State& state, bool showGreat = true);
    void SettleAtEnd(State& state);
    void RemoveRequest(State& state);
    void SetPaused(bool paused);

    std::vector<engine::Ref<UIDisk>> _disks;  ///< in the order of arrival
    std::unordered_map<engine::ObjectId, std::unique_ptr<State>> _disk2state;
    std::unordered_map<const FoodRequest*, engine::Ref<State>> _food2state;
};

}  // namespace minigames
