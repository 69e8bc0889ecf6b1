#include "merge/tutorial/TutorialConfig.h"

#include "engine/core/Strings.h"
#include "engine/scene/TypeBuilder.h"

namespace merge {

using namespace engine;

void TutorialStep::Describe(TypeBuilder<TutorialStep>& builder) {
    builder.Field("id", &TutorialStep::id)
        .Field("skippable", &TutorialStep::skippable)
        .Field("type", &TutorialStep::type)
        .Field("fingerDelaySeconds", &TutorialStep::fingerDelaySeconds)
        .Field("args", &TutorialStep::args)
        .Field("minSubmittedOrderCountToEnter", &TutorialStep::minSubmittedOrderCountToEnter)
        .Field("deferStepUntilIssuedSlotIndex", &TutorialStep::deferStepUntilIssuedSlotIndex)
        .Field("talkText", &TutorialStep::talkText);
}

void TutorialConfig::Describe(TypeBuilder<TutorialConfig>& type) {
    type.Field("steps", &TutorialConfig::steps);
}

std::string_view GetArgString(const TutorialConfig::Step& step, int position) {
    return position >= 0 && position < std::ssize(step.args) ? step.args[position] : std::string_view();
}

std::optional<int> TryGetArg(const TutorialConfig::Step& step, int position) {
    return ParseNumber<int>(Trim(GetArgString(step, position)));
}

std::optional<std::pair<int, int>> TryGetArgs(const TutorialConfig::Step& step) {
    const std::optional<int> first = TryGetArg(step, 0);
    const std::optional<int> second = TryGetArg(step, 1);
    return first && second ? std::optional(std::pair(*first, *second)) : std::nullopt;
}

}  // namespace merge
