/*
 * Carries each order from `pos_start` to `pos_end` and settles it on arrival, as served or missed.
 * `Enqueue` makes a `State` with its plate, customer and bar, all moving for the same `Timeout`.
 * Serving has two steps: a reservation counts the food when it is assigned, and applying it lights
 * the place later. `_disk2state` owns the states, while `_disks` keeps the order of arrival and
 * `_food2state` finds a state by its request; the three must change together, as they do in
 * `Enqueue` and `RemoveRequest`.
 */
#include "minigames/a10/UITracking.h"

#include "engine/core/Random.h"
#include "engine/skeleton/SkeletonGraphic.h"

namespace minigames {

using namespace engine;

void UITracking::Describe(TypeBuilder<UITracking>& type) {
    type.Base<Component>()
        .Field("Config", &UITracking::Config)
        .Field("diskTemplate", &UITracking::diskTemplate)
        .Field("pos_start", &UITracking::pos_start)
        .Field("pos_end", &UITracking::pos_end)
        .Field("lst_character", &UITracking::lst_character)
        .Field("characterTemplate", &UITracking::characterTemplate)
        .Field("lst_bar", &UITracking::lst_bar)
        .Field("barTemplate", &UITracking::barTemplate);
}

// A sibling of this node is preferred to a child of the same name.
Ref<Node> UITracking::FindList(std::string_view name) const {
    const Ref<Node> sibling = Owner().Parent() ? Owner().Parent()->Find(name) : nullptr;
    return sibling ? sibling : Owner().Find(name);
}

// Runs on waking and again before each order, and looks up only what is not set. The clones are
// switched on later, by `Accompany`.
void UITracking::HideTemplates() {
    if (!lst_character)
        lst_character = FindList("lst_character");
    if (!characterTemplate && lst_character)
        characterTemplate = lst_character->GetAt<SkeletonGraphic>("spine_character");
    if (characterTemplate)
        characterTemplate->Owner().SetActive(false);

    if (!lst_bar)
        lst_bar = FindList("lst_bar");
    if (!barTemplate && lst_bar)
        barTemplate = lst_bar->GetAt<UIBar>("UIBar");
    if (barTemplate)
        barTemplate->Owner().SetActive(false);
}

// The moves are made in local space, where the way stays put when the window is resized.
void UITracking::Enqueue(std::shared_ptr<FoodRequest> request) {
    HideTemplates();
    // Checked before anything is created, so a refused order leaves no trace in the maps.
    if (!request || request->FoodName.empty() || request->Count <= 0 || !diskTemplate || !pos_start || !pos_end) {
        Log(LogLevel::Warning, "UITracking enqueue failed because required data is missing.", this);
        return;
    }
    const Ref<UIDisk> disk = Clone(*diskTemplate, Owner());
    disk->Owner().SetPosition(pos_start->Position());
    disk->InitFood(request->Count, request->FoodName);
    _disks.push_back(disk);

    // The state is allocated on its own, so its address holds when the map grows. The tween
    // callback and `_food2state` rely on that.
    State& state = *(_disk2state[disk.Id()] = std::make_unique<State>());
    // Must come before the move below, after which `request` is null.
    _food2state[request.get()] = state;
    state.Disk = disk;
    state.Request = std::move(request);
    // Both calls read `state.Disk`, and this one also `state.Request`, so those are set first.
    CreateCharacter(state);
    CreateTimeoutBar(state);
    // The journey is also the deadline: arriving after `Timeout` seconds settles the order. The
    // state is the tween's target, through which `SetPaused` reaches it.
    state.MoveTween = Tween::MoveLocal(disk->Owner(), Owner().ToLocal(pos_end->Position()), Timeout)
                          .SetEase(Ease::Linear)
                          .SetTarget(state)
                          .OnComplete([this, &state] { SettleAtEnd(state); });
}

std::shared_ptr<SkeletonData> UITracking::FindCustomerSpine(const std::string& spineName) const {
    std::string problem;
    if (spineName.empty())
        problem = "UITracking cannot find customer spine because CustomerSpine is empty.";
    else if (!Config || Config->Spines.empty())
        problem = "UITracking cannot find customer spine named " + spineName + " because Config has no spines.";
    else if (std::shared_ptr<SkeletonData> spine = Config->FindSpine(spineName))
        return spine;
    else
        problem = "UITracking cannot find customer spine named " + spineName + ".";
    Log(LogLevel::Warning, problem, this);
    return nullptr;
}

// An order whose customer cannot be shown goes on with its plate, and can still be served.
void UITracking::CreateCharacter(State& state) const {
    std::shared_ptr<SkeletonData> spine = FindCustomerSpine(state.Request->CustomerSpine);
    if (!spine)
        return;
    if (!lst_character || !characterTemplate) {
        Log(LogLevel::Warning, "UITracking cannot create customer character because the character template is missing.",
            this);
        return;
    }
    state.Character = Clone(*characterTemplate, lst_character);
    state.CharacterMoveTween = Accompany(state, state.Character->Owner());
    state.Character->SetData(std::move(spine));
    state.BeginAnimations();
}

void UITracking::CreateTimeoutBar(State& state) const {
    if (!lst_bar || !barTemplate)
        return;
    UIBar& bar = *(state.TimeoutBar = Clone(*barTemplate, lst_bar));
    state.TimeoutBarMoveTween = Accompany(state, bar.Owner());
    bar.SetProgress(1);
    // Runs as long as the plate's journey, so the bar is half full after 7.5 of the 15 seconds and
    // empty on arrival.
    state.TimeoutBarTween = Tween::Number(bar, 1, 0, Timeout, [&bar](float left) { bar.SetProgress(left); })
                                .OnlyChanges(bar)
                                .SetEase(Ease::Linear)
                                .SetTarget(state);
}

// The plate and the lists can have different parents, so both ends are converted to the list's own
// space. Only x is taken from the plate; y and z stay as in the template. Equal duration and
// easing keep the node level with the plate.
Tween UITracking::Accompany(State& state, Node& node) const {
    const Node& list = *node.Parent();
    const Vec3 own = node.LocalPosition();
    node.SetActive(true);
    node.SetLocalPosition({list.ToLocal(state.Disk->Owner().Position()).x, own.y, own.z});
    return Tween::MoveLocalAxis(node, 0, list.ToLocal(pos_end->Position()).x, Timeout)
        .SetEase(Ease::Linear)
        .SetTarget(state);
}

std::optional<UITracking::Reservation> UITracking::TryReserveFoodRequest(std::string_view foodName) {
    // Served orders travel on to the end and are passed over here. If two customers want the same
    // food and the first needs two, the third tap goes to the second. `at` needs an entry for each
    // plate in `_disks`.
    for (const Ref<UIDisk> disk : _disks)
        if (State& state = *_disk2state.at(disk.Id()); disk && !state.Finished && state.Request->FoodName == foodName)
            return Reserve(state);
    return std::nullopt;
}

UITracking::Reservation UITracking::Reserve(State& state) {
    // Counted now and not on landing, so two foods in the air never get the same place. For a
    // count of 3, places 1 and 2 play the happy reaction and place 3 completes the order.
    if (++state.CompleteCount < state.Request->Count)
        state.PlayHappy();
    else
        CompleteRequest(state, false);
    return {state.Disk, state.CompleteCount};
}

void UITracking::ApplyReservedFoodRequest(Ref<UIDisk> disk, int place) {
    // The plate may have reached the end and been destroyed while its food was flying.
    if (place < 1 || !disk)
        return;
    disk->SetFoodOk(place);
    const auto found = _disk2state.find(disk.Id());
    // `Finished` is set on reserving and `OkCount` grows on landing. Testing both holds the praise
    // back until the last food is down, in whatever order they land.
    if (found != _disk2state.end() && found->second->Finished && disk->OkCount >= disk->MaxCount)
        disk->ShowGreat();
}

std::optional<UITracking::Reservation> UITracking::TryUpdateFoodRequest(std::string_view foodName) {
    const std::optional<Reservation> reservation = TryReserveFoodRequest(foodName);
    if (reservation)
        ApplyReservedFoodRequest(reservation->disk, reservation->place);
    return reservation;
}

void UITracking::UpdateFoodRequest(const FoodRequest& request) {
    // Found by address, so an equal copy of the request does not match.
    const auto found = _food2state.find(&request);
    if (found == _food2state.end() || found->second->Finished)
        return;
    const auto [disk, place] = Reserve(*found->second);
    ApplyReservedFoodRequest(disk, place);
}

void UITracking::CompleteRequest(State& state, bool showGreat) {
    // Keeps an order from being counted as served twice.
    if (std::exchange(state.Finished, true))
        return;
    ++CompleteFoodRequest;
    state.RemoveBar();
    state.PlayFinished();
    if (showGreat && state.Disk)
        state.Disk->ShowGreat();
}

// A served order was already counted when its last place was reserved, so only an unserved one
// adds to the misses. The state is gone after this call.
void UITracking::SettleAtEnd(State& state) {
    if (!state.Finished)
        ++FailFoodRequest;
    RemoveRequest(state);
}

void UITracking::RemoveRequest(State& state) {
    state.MoveTween.Kill();
    state.RemoveBar();
    state.RemoveCharacter();
    if (state.Disk)
        Destroy(state.Disk->Owner());

    // Copied out, as the state that holds it is about to be freed. Ids are compared because the
    // plate has just been destroyed.
    const ObjectId id = state.Disk.Id();
    std::erase_if(_disks, [id](Ref<UIDisk> disk) { return disk.Id() == id; });
    std::erase_if(_food2state, [&](const auto& entry) { return entry.second == &state; });
    // Comes last, since it frees `state`.
    _disk2state.erase(id);
}

void UITracking::ResetTracking() {
    // Each pass erases the entry it took, so the loop starts from `begin` again instead of
    // advancing an iterator.
    while (!_disk2state.empty())
        RemoveRequest(*_disk2state.begin()->second);
    CompleteFoodRequest = FailFoodRequest = 0;
}

void UITracking::SetPaused(bool paused) {
    for (const auto& [id, state] : _disk2state) {
        // Stops the tweens that target the state. The plate's praise tween and the skeleton's
        // clock are not among them, and are handled separately below.
        paused ? Tween::PauseAll(*state) : Tween::PlayAll(*state);
        if (state->Disk)
            paused ? state->Disk->PauseEffects() : state->Disk->ResumeEffects();
        if (state->Character)
            state->Character->timeScale = paused ? 0 : 1;
    }
}

void UITracking::TestEnqueue() {
    if (!Config || Config->Foods.empty()) {
        Log(LogLevel::Warning, "UITracking needs a valid Config to test enqueue.", this);
        return;
    }
    Enqueue(std::make_shared<FoodRequest>(FoodRequest{.CustomerSpine = Config->RandomSpineName(),
                                                      .FoodName = A10Config::PickFoodName(Config->GetValidFoodNames()),
                                                      .Count = The<Random>().Range(1, 4)}));
}

void UITracking::TestUpdateFoodRequest() {
    if (_disks.empty()) {
        Log(LogLevel::Warning, "UITracking has no active food request to update.", this);
        return;
    }
    const Ref<UIDisk> disk = _disks[The<Random>().Range(0, static_cast<int>(_disks.size()))];
    // The chosen order may already be served, in which case `UpdateFoodRequest` does nothing.
    UpdateFoodRequest(*_disk2state.at(disk.Id())->Request);
}

}  // namespace minigames
