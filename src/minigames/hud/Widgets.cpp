/*
 * Writes a level number, a score against its target, or the seconds left into the text of a
 * widget. The text is looked up on waking and again by each setter while the field is still empty,
 * so a setter may be called before the widget wakes. If no text is found, the setter does nothing.
 * Negative numbers are shown as 0.
 */
#include "minigames/hud/Widgets.h"

#include "engine/ui/Text.h"

namespace minigames {

using namespace engine;

namespace {

/// A child of that name decides, even if it has no text.
Ref<Text> ResolveText(Ref<Text>& text, Node& widget, std::string_view childName = {}) {
    // A text that is already set is kept and no search is made.
    if (!text) {
        const Ref<Node> child = childName.empty() ? nullptr : widget.Find(childName);
        text = child ? child->Get<Text>() : widget.GetInChildren<Text>(Search::All);
    }
    return text;
}

constexpr std::string_view LevelTextName = "txt_level";
constexpr std::string_view ScoreTextName = "txt_counter";

}  // namespace

void UILevel::Describe(TypeBuilder<UILevel>& type) {
    type.Base<Component>().Field("levelText", &UILevel::levelText);
}

void UILevel::OnWake() {
    ResolveText(levelText, Owner(), LevelTextName);
}

void UILevel::SetLevel(int levelId) {
    if (ResolveText(levelText, Owner(), LevelTextName))
        levelText->SetText(fmt::format("第{0}关", std::max(levelId, 0)));
}

void UIScore::Describe(TypeBuilder<UIScore>& type) {
    type.Base<Component>().Field("scoreText", &UIScore::scoreText);
}

void UIScore::OnWake() {
    ResolveText(scoreText, Owner(), ScoreTextName);
}

void UIScore::SetScore(int current, int target) {
    // 7 of 20 is shown as "7/20", and -1 of 20 as "0/20".
    if (ResolveText(scoreText, Owner(), ScoreTextName))
        scoreText->SetText(fmt::format("{0}/{1}", std::max(current, 0), std::max(target, 0)));
}

void UITimeCounter::Describe(TypeBuilder<UITimeCounter>& type) {
    type.Base<Component>().Field("timeText", &UITimeCounter::timeText);
}

void UITimeCounter::OnWake() {
    ResolveText(timeText, Owner());
}

void UITimeCounter::SetTime(int seconds) {
    if (ResolveText(timeText, Owner()))
        timeText->SetText(fmt::format("{0}秒", std::max(seconds, 0)));
}

}  // namespace minigames
