#pragma once

#include <string_view>

#include "engine/ui/Text.h"

namespace widgets {

/// Turns a backslash and an "n" in its node's text into a line break.
class CTextLineFeed : public engine::Component {
public:
    void OnUpdate() override;
};

/// Keeps the lines of its node's text from breaking at blanks.
class TextNonBreakingSpace : public engine::Component {
public:
    static constexpr std::string_view no_breaking_space = "\u00A0";

    void OnWake() override;
};

/// The plain text, under a type of its own that the scripts know.
class CustomText : public engine::Text {
public:
    void OnStart() override;
};

}  // namespace widgets
