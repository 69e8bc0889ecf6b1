/*
 * Splits an enum's list of names into pairs of name and number, in the order written.
 */
#include "engine/core/Enum.h"

#include "engine/core/Strings.h"

namespace engine {

std::vector<std::pair<std::string_view, int>> SplitEnumNames(std::string_view names) {
    std::vector<std::pair<std::string_view, int>> values;
    // "Left Right Both=4" gives 0, 1 and 4; a further name would get 5.
    int next = 0;
    for (const std::string_view word : Split(names, " ")) {
        const std::size_t equals = word.find('=');
        if (equals != std::string_view::npos)
            next = ParseNumber<int>(word.substr(equals + 1)).value();
        values.emplace_back(word.substr(0, equals), next++);
    }
    return values;
}

}  // namespace engine
