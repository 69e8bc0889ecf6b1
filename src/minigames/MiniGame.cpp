#include "minigames/MiniGame.h"

#include "engine/ui/Button.h"

namespace minigames {

using namespace engine;

void MiniGame::Describe(TypeBuilder<MiniGame>& type) {
    type.Base<Component>().Field("BtnExit", &MiniGame::BtnExit);
}

void MiniGame::BeginLevel(LevelCallback onCompleted, LevelCallback onFail, LevelCallback onClose) {
    _onCompleted = std::move(onCompleted);
    _onFail = std::move(onFail);
    _onClose = std::move(onClose);
    _isInitialized = true;
    _isPaused = _isEnded = _hasNotifiedGameExit = false;
}

void MiniGame::BindExitButton() {
    if (!BtnExit || !IsAlive())
        return;
    BtnExit->onClick.Remove<&MiniGame::OnBtnExit>(this);
    BtnExit->onClick.Add<&MiniGame::OnBtnExit>(this);
}

void MiniGame::Pause() {
    if (_isInitialized && !std::exchange(_isPaused, true))
        OnPaused();
}

void MiniGame::Resume() {
    if (!_isEnded && std::exchange(_isPaused, false))
        OnResumed();
}

void MiniGame::EndGame(Result result, int levelId) {
    if (std::exchange(_isEnded, true))
        return;
    OnEnded();
    Pause();
    // A copy, since an `Init` from inside it replaces the member.
    if (const LevelCallback report = result == Result::Completed ? _onCompleted : _onFail)
        Guarded(this, [&] { report(levelId); });
}

void MiniGame::OnBtnExit() {
    Pause();
    // Read first: a listener of the exit event may start the next level.
    const LevelCallback onClose = _onClose;
    const int argument = ExitArgument();
    NotifyGameExit();
    if (onClose)
        onClose(argument);
}

void MiniGame::NotifyGameExit() {
    if (!std::exchange(_hasNotifiedGameExit, true))
        onGameExit();
}

void MiniGame::OnDisable() {
    if (!Owner().IsActiveSelf())
        Pause();
}

}  // namespace minigames
