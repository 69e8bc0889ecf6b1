#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/ui/Markup.h"

struct UBreakIterator;

namespace engine {

/// Finds where Unicode's rules let a line begin. ICU is set up when the first text needs wrapping.
class LineBreaker {
public:
    LineBreaker() = default;
    ~LineBreaker();
    LineBreaker(const LineBreaker&) = delete;
    LineBreaker& operator=(const LineBreaker&) = delete;

    /// Sets, for each character, whether a line may begin with it. A line begins with the tags before its first glyph.
    void Find(std::span<const StyledCharacter> characters, std::vector<bool>& mayBegin);

private:
    UBreakIterator* _iterator = nullptr;
    std::u16string _units;
    std::vector<std::size_t> _characterOfUnit;
};

}  // namespace engine
