/*
 * Registers the fields of a tutorial's steps and reads their text arguments. GetArgString checks
 * the position against the list, TryGetArg parses what it returns, and TryGetArgs joins two such
 * numbers, so a missing argument and a malformed one both end as an empty optional.
 */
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

bool IsBlankText(std::string_view text) {
    // NextCodePoint moves position past the character it decodes, which is why the loop has no
    // step of its own. Empty text skips the loop and counts as blank.
    for (std::size_t position = 0; position < text.size();) {
        const char32_t code = NextCodePoint(text, position);
        const bool space = (code >= 0x09 && code <= 0x0D) || code == 0x20 || code == 0x85 || code == 0xA0 ||
                           code == 0x1680 || (code >= 0x2000 && code <= 0x200A) || code == 0x2028 || code == 0x2029 ||
                           code == 0x202F || code == 0x205F || code == 0x3000;
        if (!space)
            return false;
    }
    return true;
}

// The view points into step.args and must not outlive it.
std::string_view GetArgString(const TutorialConfig::Step& step, int position) {
    return position >= 0 && position < std::ssize(step.args) ? step.args[position] : std::string_view();
}

std::optional<int> TryGetArg(const TutorialConfig::Step& step, int position) {
    std::string_view number = Trim(GetArgString(step, position));
    // ParseNumber is handed the digits without a leading plus: "+5" becomes "5". For "+-5" the
    // plus stays, because dropping it would turn the text into a valid -5.
    if (number.starts_with('+') && number.size() > 1 && number[1] != '-')
        number.remove_prefix(1);
    return ParseNumber<int>(number);
}

std::optional<std::pair<int, int>> TryGetArgs(const TutorialConfig::Step& step) {
    const std::optional<int> first = TryGetArg(step, 0);
    const std::optional<int> second = TryGetArg(step, 1);
    return first && second ? std::optional(std::pair(*first, *second)) : std::nullopt;
}

}  // namespace merge
