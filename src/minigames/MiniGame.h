#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Node.h"

namespace engine {
class Button;
}

namespace minigames {

using LevelCallback = std::function<void(int)>;

/// The entry at a level id; empty when there is none.
template <class T>
T EntryAt(const std::vector<T>& levels, int levelId) {
    return levelId >= 0 && levelId < std::ssize(levels) ? levels[levelId] : T();
}

/// What the scripts can expect of every mini-game's controller: one result a level, pausing, and the way out.
///
/// A callback may destroy the view or start another level, also from inside `Init`.
class MiniGame : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<MiniGame>& type);

    /// Builds and starts a level. Each callback may be empty.
    virtual void Init(int levelId, LevelCallback onCompleted, LevelCallback onFail, LevelCallback onClose) = 0;
    void Pause();
    /// Refused once the level has ended.
    void Resume();
    /// Only pauses: a level starts over through `Init`.
    void ResetGame() { Pause(); }
    void OnBtnExit();
    void NotifyGameExit();

    bool IsPaused() const { return isPaused; }
    bool IsEnded() const { return isEnded; }

    void OnDisable() override;
    void OnDestroy() override { NotifyGameExit(); }

    engine::Ref<engine::Button> BtnExit;
    /// The player has left, or the view is destroyed. At most once for each `Init`.
    engine::Event<> onGameExit;

protected:
    enum class Result { Completed, Failed };

    /// The first and the last step of `Init`.
    void BeginLevel(LevelCallback onCompleted, LevelCallback onFail, LevelCallback onClose);
    void BindExitButton();
    /// Reports the result, unless the level already has one.
    void EndGame(Result result, int levelId);
    bool IsPlaying() const { return isInitialized && !isPaused && !isEnded; }

    /// What is logged when a level id finds no template. In the last two, {0} stands for the id.
    struct LevelLookupErrors {
        std::string_view noConfig;
        /// Empty: an empty list is one that no id lies in.
        std::string_view noLevels;
        std::string_view outOfRange;
        std::string_view emptyEntry;
    };

    /// The template at the level id, or none after logging why. `levels` is null without a configuration.
    template <class T>
    T FindLevelTemplate(const std::vector<T>* levels, int levelId, const LevelLookupErrors& errors) const {
        const T entry = levels ? EntryAt(*levels, levelId) : T();
        const bool found = IsLevelTemplateFound(levels ? std::optional(std::ssize(*levels)) : std::nullopt, levelId,
                                                static_cast<bool>(entry), errors);
        return found ? entry : T();
    }
    /// Takes a level off the view: hidden at once, so that it reports nothing more, and destroyed when the frame
    /// ends.
    static void DiscardLevel(engine::Node& level);

    virtual void OnPaused() = 0;
    virtual void OnResumed() = 0;
    /// Comes before the pause that precedes a result.
    virtual void OnEnded() {}
    /// What the exit callback is given.
    virtual int ExitArgument() const { return 0; }

private:
    bool IsLevelTemplateFound(std::optional<std::ptrdiff_t> count, int levelId, bool hasEntry,
                              const LevelLookupErrors& errors) const;

    LevelCallback onCompleted;
    LevelCallback onFail;
    LevelCallback onClose;
    bool isInitialized = false;
    bool isPaused = false;
    bool isEnded = false;
    bool hasNotifiedGameExit = false;
};

}  // namespace minigames
