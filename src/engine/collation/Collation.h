#pragma once

#include <span>
#include <string>

namespace engine {

/// Sorts as a dictionary would, whatever the locale: 9, a, A, B.
void SortAlphabetically(std::span<std::string> texts);

}  // namespace engine
