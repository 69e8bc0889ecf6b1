#pragma once

#include <initializer_list>
#include <string_view>

#include "engine/scene/Node.h"

namespace engine {
class Text;
}

/// The heads-up widgets of the mini-games. Each finds its text when the template names none.
namespace minigames {

/// Shows the level number.
class UILevel final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UILevel>& type);
    void SetLevel(int levelId);
    void OnWake() override;

    engine::Ref<engine::Text> levelText;
};

/// Shows the progress against the target.
class UIScore final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UIScore>& type);
    void SetScore(int current, int target);
    void OnWake() override;

    engine::Ref<engine::Text> scoreText;
};

/// Shows the seconds that remain.
class UITimeCounter final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UITimeCounter>& type);
    void SetTime(int seconds);
    void OnWake() override;

    engine::Ref<engine::Text> timeText;
};

/// The `T` of the first of these children that has one, else the first `T` in the whole tree.
template <class T>
engine::Ref<T> FindWidget(engine::Node& root, std::initializer_list<std::string_view> childNames) {
    for (const std::string_view name : childNames)
        if (const engine::Ref<T> found = root.GetAt<T>(name))
            return found;
    return root.GetInChildren<T>(engine::Search::All);
}

}  // namespace minigames
