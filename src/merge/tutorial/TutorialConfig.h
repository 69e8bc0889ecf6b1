#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Enum.h"
#include "engine/scene/TypeInfo.h"

namespace merge {

enum class StepType { Merge, ProduceTap, ClickUI, CompleteOrder };
constexpr std::string_view EnumNames(StepType) {
    return "Merge ProduceTap ClickUI CompleteOrder";
}

struct TutorialStep {
    static void Describe(engine::TypeBuilder<TutorialStep>& builder);

    int id = 0;
    /// Passed over when it is reached from an earlier step.
    bool skippable = false;
    StepType type = StepType::Merge;
    float fingerDelaySeconds = 0.2f;
    /// Two cell numbers for `Merge`, one for `ProduceTap`, and a node's name or path for `ClickUI`.
    std::vector<std::string> args;
    int minSubmittedOrderCountToEnter = 0;
    int deferStepUntilIssuedSlotIndex = -1;
    std::string talkText;
};

/// The steps of a tutorial.
class TutorialConfig final : public engine::Asset {
public:
    using Step = TutorialStep;

    static void Describe(engine::TypeBuilder<TutorialConfig>& type);

    std::vector<std::optional<Step>> steps;
};

/// Empty, or nothing but Unicode white space (the ideographic space too): such a talk text hides the panel.
bool IsBlankText(std::string_view text);
/// Empty when the step has no such argument.
std::string_view GetArgString(const TutorialConfig::Step& step, int position);
/// The argument as a whole number, which may carry a sign and ASCII white space around it.
std::optional<int> TryGetArg(const TutorialConfig::Step& step, int position);
/// The first two arguments as whole numbers.
std::optional<std::pair<int, int>> TryGetArgs(const TutorialConfig::Step& step);

}  // namespace merge
