/*
 * Keeps the life cycle that the games share: a level begins, may pause and resume, and ends with
 * at most one result. BeginLevel stores the callbacks and resets the flags; EndGame and OnBtnExit
 * pause the game before they report. The flags keep a second result or a second exit event from
 * going out until the next level begins.
 */
#include "minigames/MiniGame.h"

#include "engine/ui/Button.h"

namespace minigames {

using namespace engine;

void MiniGame::Describe(TypeBuilder<MiniGame>& type) {
    type.Base<Component>().Field("BtnExit", &MiniGame::BtnExit);
}

void MiniGame::BeginLevel(LevelCallback onCompleted, LevelCallback onFail, LevelCallback onClose) {
    this->onCompleted = std::move(onCompleted);
    this->onFail = std::move(onFail);
    this->onClose = std::move(onClose);
    isInitialized = true;
    isPaused = isEnded = hasNotifiedGameExit = false;
}

void MiniGame::BindExitButton() {
    if (!BtnExit || !IsAlive())
        return;
    // Init may run many times on one view; removing first keeps a click from being handled twice.
    BtnExit->onClick.Remove<&MiniGame::OnBtnExit>(this);
    BtnExit->onClick.Add<&MiniGame::OnBtnExit>(this);
}

void MiniGame::Pause() {
    if (isInitialized && !std::exchange(isPaused, true))
        OnPaused();
}

void MiniGame::Resume() {
    // isEnded is tested first, so a refused call leaves isPaused set.
    if (!isEnded && std::exchange(isPaused, false))
        OnResumed();
}

void MiniGame::EndGame(Result result, int levelId) {
    // Set before the hooks and the callback run, so a nested call returns here.
    if (std::exchange(isEnded, true))
        return;
    OnEnded();
    Pause();
    // A copy, since an `Init` from inside it replaces the member.
    if (const LevelCallback report = result == Result::Completed ? onCompleted : onFail)
        Guarded(this, [&] { report(levelId); });
}

void MiniGame::OnBtnExit() {
    Pause();
    // Read first: a listener of the exit event may start the next level.
    const LevelCallback report = onClose;
    const int argument = ExitArgument();
    NotifyGameExit();
    if (report)
        report(argument);
}

void MiniGame::NotifyGameExit() {
    if (!std::exchange(hasNotifiedGameExit, true))
        onGameExit();
}

// With three levels, ids 0 to 2 pass. With an empty list and no noLevels text, id 0 gets the
// outOfRange message.
bool MiniGame::IsLevelTemplateFound(std::optional<std::ptrdiff_t> count, int levelId, bool hasEntry,
                                    const LevelLookupErrors& errors) const {
    std::string error;
    if (!count)
        error = errors.noConfig;
    else if (*count == 0 && !errors.noLevels.empty())
        error = errors.noLevels;
    else if (levelId < 0 || levelId >= *count)
        error = fmt::format(fmt::runtime(errors.outOfRange), levelId);
    else if (!hasEntry)
        error = fmt::format(fmt::runtime(errors.emptyEntry), levelId);
    if (!error.empty())
        Log(LogLevel::Error, error, this);
    return error.empty();
}

void MiniGame::DiscardLevel(Node& level) {
    level.SetActive(false);
    Destroy(level);
}

void MiniGame::OnDisable() {
    // A node that is still active in itself goes on unpaused.
    if (!Owner().IsActiveSelf())
        Pause();
}

}  // namespace minigames
